#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "model/mask/SmartMaskOutline.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// A frames file whose payload breaks the format: a wrong magic, a field cut short, or bytes
// after the last frame.
struct SmartMaskFileCorrupt : std::runtime_error {
    SmartMaskFileCorrupt() : std::runtime_error("the smart-mask frames file is corrupt") {}
};

// A followed smart mask: for each frame time a square grid of cells (inside at 128 or
// more), an optional fitted outline and the part of the video frame the grid covers.
// `outlines` and `regions` are empty or hold one entry per frame; readers treat a shorter
// array as padded with no outline and the whole frame.
struct SmartMaskFrames {
    // The widest grid a file may hold: four times the followers' 256 cells on each side.
    static constexpr int64_t kLargestSide = 1024;

    std::vector<double> times;  // ascending
    int64_t side = 0;
    std::vector<uint8_t> pixels;  // frame after frame, row 0 first, side × side each
    std::vector<std::optional<SmartMaskOutline>> outlines;
    std::vector<Rect> regions;

    friend bool operator==(const SmartMaskFrames&, const SmartMaskFrames&) = default;

    size_t frameCount() const { return times.size(); }
    size_t cellsPerFrame() const { return static_cast<size_t>(side) * static_cast<size_t>(side); }
    std::span<const uint8_t> cellsOf(size_t frame) const {
        return std::span(pixels).subspan(frame * cellsPerFrame(), cellsPerFrame());
    }
    // The stored region, for writing; lookups read a usable one (see frameRegion).
    Rect regionOf(size_t frame) const { return frame < regions.size() ? regions[frame] : Rect{{0, 0}, {1, 1}}; }
    std::optional<SmartMaskOutline> outlineOf(size_t frame) const {
        return frame < outlines.size() ? outlines[frame] : std::nullopt;
    }

    // The frame shown at time t: the last frame at or before t (within a millisecond),
    // within one average frame step of the first and last frames.
    std::optional<size_t> frameIndex(double t) const;
    // The normalised box of the inside cells of the frame shown at t.
    std::optional<Rect> boundsAt(double t) const;
    // The centre of the inside cell nearest the mask's centroid.
    std::optional<Point> centerPoint(double t) const;
    // The center point, then one point for each quadrant around it holding at least a
    // twentieth of the mask.
    std::vector<Point> anchorPoints(double t) const;
    // The span around t over which the mask is present, bridging holes no longer than `gap`.
    std::optional<std::pair<double, double>> presenceSpan(double t, double gap) const;

    // The ".smartmask" file: an LZFSE stream over the little-endian payload. Throws
    // std::invalid_argument when the frame count or side does not fit the format.
    std::vector<uint8_t> encodedData() const;
    // Throws LzfseError for a damaged stream and SmartMaskFileCorrupt for a damaged payload.
    // The payload's size is checked against its header, whose grids are at most
    // kLargestSide cells wide and whose frames at most `largestFrameCount` (what the
    // recording it follows can hold), before it is decompressed.
    static SmartMaskFrames decode(std::span<const uint8_t> file, uint64_t largestFrameCount = UINT32_MAX);
};

}  // namespace mirovan
