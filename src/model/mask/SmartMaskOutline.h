#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// A pixel box of a byte mask; x1 and y1 are exclusive.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The rounded rectangle drawn for a box-like followed mask. `rect` is in normalised frame
// coordinates (y downwards); `radius` is a fraction of the mask grid's width.
//
// Byte masks here are W × H cells, row 0 first; a cell is on when its byte is 128 or more,
// and the mask holds at least W × H bytes.
struct SmartMaskOutline {
    Rect rect;
    double radius = 0;

    friend bool operator==(const SmartMaskOutline&, const SmartMaskOutline&) = default;

    // The fitted outline when the mask looks like a rounded rectangle (overlap at least
    // 0.97, or 0.9 when lenient).
    static std::optional<SmartMaskOutline> fromMask(std::span<const uint8_t> mask, int width, int height,
                                                    bool lenient);
    // The object's tight box, ignoring rows and columns thinner than a tenth of it.
    static std::optional<PixelBox> trimmedBounds(std::span<const uint8_t> mask, int width, int height);
    // Intersection over union of the on cells and the rounded rectangle.
    static double overlapScore(std::span<const uint8_t> mask, int width, int height,
                               const SmartMaskOutline& outline);

    using Sequence = std::vector<std::optional<SmartMaskOutline>>;
    static std::optional<SmartMaskOutline> largestInside(const Sequence& outlines);
    static std::optional<SmartMaskOutline> medianSmoothed(const Sequence& outlines, size_t index);
    static Sequence medianSmoothedAll(const Sequence& outlines);
    // Snaps outlines that briefly shrink or grow a little to a reference size.
    static Sequence sizeNormalized(const Sequence& outlines, std::optional<size_t> anchor);
};

// The corner radius, in pixels, of the blob whose bounding box in pixels is `box`, from how
// far its corners sit inside that box along the diagonals.
double estimateCornerRadius(std::span<const uint8_t> mask, int width, int height, const Rect& box);

}  // namespace mirovan
