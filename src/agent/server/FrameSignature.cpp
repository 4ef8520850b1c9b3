/*
 * Reduces a frame to a small grid of mean grey levels and scores how far two such grids differ.
 * make() samples the frame at a regular step, adds each sample to the cell that covers it, then
 * divides; distance() compares two finished grids pixel by pixel. A signature holds its own greys,
 * so the image memory may go once make() has returned.
 */
#include "agent/server/FrameSignature.h"

#include <algorithm>
#include <cstdlib>

namespace mirovan {
namespace {

constexpr int kSamplesPerCellSide = 8;

// Rec. 601 luma in fixed point (weights sum to 256).
inline uint32_t grey(const uint8_t* pixel, PixelView::Format format) {
    switch (format) {
    case PixelView::Format::Gray8: return pixel[0];
    // Alpha is ignored. White gives 255 * 256 >> 8 = 255, so the result always fits a byte.
    case PixelView::Format::RGBA8: return (77u * pixel[0] + 150u * pixel[1] + 29u * pixel[2]) >> 8;
    case PixelView::Format::BGRA8: return (77u * pixel[2] + 150u * pixel[1] + 29u * pixel[0]) >> 8;
    }
    return 0;
}

}  // namespace

std::optional<FrameSignature> FrameSignature::make(const PixelView& image) {
    const int bytesPerPixel = image.format == PixelView::Format::Gray8 ? 1 : 4;
    // Rows may be padded but never shorter than their pixels; the reads below rely on this to stay
    // inside each row.
    if (!image.data || image.width <= 0 || image.height <= 0 || image.bytesPerRow < image.width * bytesPerPixel)
        return std::nullopt;

    // Sum the source pixels into the cell that covers them, about eight a side per cell
    // (every pixel of a small frame), so a phone frame costs well under a millisecond;
    // cells of a frame smaller than the thumbnail take the pixel nearest their centre.
    const int stepX = std::max(1, image.width / (width * kSamplesPerCellSide));
    const int stepY = std::max(1, image.height / (height * kSamplesPerCellSide));
    std::vector<uint64_t> sums(width * height, 0);
    std::vector<uint32_t> counts(width * height, 0);
    for (int y = 0; y < image.height; y += stepY) {
        // With 1920 rows the step is 5, and row 1000 lands in cell 1000 * 48 / 1920 = 25. As y
        // stays below the height, the cell never passes 47.
        const int cellY = static_cast<int>(static_cast<int64_t>(y) * height / image.height);
        const uint8_t* row = image.data + static_cast<size_t>(y) * image.bytesPerRow;
        for (int x = 0; x < image.width; x += stepX) {
            const int cellX = static_cast<int>(static_cast<int64_t>(x) * width / image.width);
            sums[cellY * width + cellX] += grey(row + x * bytesPerPixel, image.format);
            ++counts[cellY * width + cellX];
        }
    }
    FrameSignature signature;
    signature.pixels.resize(width * height);
    for (int cy = 0; cy < height; ++cy) {
        for (int cx = 0; cx < width; ++cx) {
            const int index = cy * width + cx;
            if (counts[index] > 0) {
                // Adding half the count rounds to the nearest level: a sum of 7 over 2 samples
                // gives 4, not 3.
                signature.pixels[index] = static_cast<uint8_t>((sums[index] + counts[index] / 2) / counts[index]);
            } else {
                // In a frame 12 pixels wide, samples reach only the even columns; column 23 then
                // reads pixel 23.5 * 12 / 24 = 11, still inside the frame.
                const int sx = static_cast<int>((cx + 0.5) * image.width / width);
                const int sy = static_cast<int>((cy + 0.5) * image.height / height);
                signature.pixels[index] =
                    static_cast<uint8_t>(grey(image.data + static_cast<size_t>(sy) * image.bytesPerRow +
                                                  sx * bytesPerPixel,
                                              image.format));
            }
        }
    }
    return signature;
}

double FrameSignature::distance(const FrameSignature& stored, const FrameSignature& current) {
    // Two empty signatures also score 1 here, although operator== calls them equal.
    if (current.pixels.empty() || current.pixels.size() != stored.pixels.size())
        return 1;
    uint64_t total = 0;
    for (size_t i = 0; i < current.pixels.size(); ++i)
        total += static_cast<uint64_t>(std::abs(int(stored.pixels[i]) - int(current.pixels[i])));
    // The mean difference as a share of the full range: greys that all differ by 51 give 0.2.
    return static_cast<double>(total) / (static_cast<double>(current.pixels.size()) * 255.0);
}

}  // namespace mirovan
