#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace mirovan {

// A view of a packed 8-bit image in memory (the phone frames' pixel layouts).
struct PixelView {
    enum class Format { Gray8, RGBA8, BGRA8 };
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    Format format = Format::BGRA8;
};

// A tiny grey thumbnail of a phone frame (24 × 48, stretched whatever the frame's aspect)
// that tells whether two screens look alike.
struct FrameSignature {
    static constexpr int width = 24;
    static constexpr int height = 48;

    std::vector<uint8_t> pixels;  // width × height grey levels, row by row

    // Each thumbnail pixel is the mean grey of the frame area it covers. Nothing for an
    // empty or inconsistent image.
    static std::optional<FrameSignature> make(const PixelView& image);

    // 0 for identical thumbnails, 1 for nothing alike or not comparable (an empty or
    // differently sized current signature).
    static double distance(const FrameSignature& stored, const FrameSignature& current);

    friend bool operator==(const FrameSignature&, const FrameSignature&) = default;
};

}  // namespace mirovan
