#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <QImage>
#include <QSize>

namespace mirovan {

// A grid of 8-bit samples, rows from the top, packed without padding: one byte per
// pixel for gray and alpha grids, four (red, green, blue, alpha) for colour grids.
struct ByteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// A picture decoded small but laid out at the full picture's size: `image` holds at most
// the requested pixels, `pointSize` is the size of the file's full picture.
struct SkinPicture {
    QImage image;
    QSize pointSize;
};

// Skin pictures come from folders we do not control, so only regular files of at most
// kFileSizeLimit bytes are read (a FIFO would block, a link to a device never end), and
// never on the main thread.
struct SkinImageLoader {
    static constexpr uint64_t kFileSizeLimit = 64 << 20;

    // The file's first picture; nothing when the file is no readable picture.
    static std::optional<QImage> image(const std::filesystem::path& file);
    // The file's first picture decoded with its longer side at most `maxPixelSize` (never
    // enlarged); nothing when the file is no readable picture.
    static std::optional<SkinPicture> downsampledImage(const std::filesystem::path& file, int maxPixelSize);
};

// The picture's gray level per pixel, drawn over black (transparent pixels give 0).
std::optional<ByteImage> grayPixels(const QImage& image);
// Red, green, blue and alpha per pixel, premultiplied.
std::optional<ByteImage> rgbaPixels(const QImage& image);
// An alpha-only picture (Format_Alpha8) whose opacity per pixel is the byte: 0 clear,
// 255 opaque. Nothing when the sizes do not fit the bytes.
std::optional<QImage> alphaMaskImage(int width, int height, const std::vector<uint8_t>& bytes);
// The picture drawn from premultiplied RGBA bytes, as premultiplied ARGB32 for painting.
std::optional<QImage> colourImage(const ByteImage& rgba);
// A gray picture without alpha holding the bytes (what the mask files store).
std::optional<QImage> grayImage(int width, int height, const std::vector<uint8_t>& bytes);

}  // namespace mirovan
