/*
 * Draws a ring around a mask by widening the mask, subtracting the original and blending a colour
 * through the difference. Work is confined to the mask's bounds plus the ring's width, and the
 * picture is changed in place.
 */
#include "media/scene/paint/SelectionRing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "media/scene/paint/ShapeBounds.h"

namespace mirovan {

void selectionOutline(QImage& picture, const QImage& shape, bool isOutline) {
    // A mismatch in format or size leaves the picture untouched; the loops below index both images
    // with the same coordinates.
    if (shape.format() != QImage::Format_Grayscale8 || shape.size() != picture.size() ||
        picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int radius = std::max(2, int(std::lround(picture.width() / 360.0)));
    // Pixels outside this area are too far from the shape to receive any ring.
    const QRect area = shapeBounds(shape).adjusted(-radius, -radius, radius, radius).intersected(picture.rect());
    if (area.isEmpty())
        return;
    const int width = area.width(), height = area.height();
    // The shape widened by a square of the radius: the largest value along each row,
    // then along each column.
    std::vector<uint8_t> across(std::size_t(width) * height);
    // Two passes read at most 2 × (2 × radius + 1) values per pixel: 14 instead of 49 at radius 3.
    for (int y = 0; y < height; ++y) {
        const uchar* row = shape.constScanLine(area.top() + y) + area.left();
        for (int x = 0; x < width; ++x) {
            uint8_t widest = 0;
            for (int k = std::max(0, x - radius); k <= std::min(width - 1, x + radius); ++k)
                widest = std::max<uint8_t>(widest, row[k]);
            across[std::size_t(y) * width + x] = widest;
        }
    }
    const uint32_t colour = isOutline ? qRgb(255, 26, 217) : qRgb(255, 140, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* inside = shape.constScanLine(area.top() + y) + area.left();
        auto* out = reinterpret_cast<uint32_t*>(picture.scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < width; ++x) {
            uint8_t widened = 0;
            for (int k = std::max(0, y - radius); k <= std::min(height - 1, y + radius); ++k)
                widened = std::max(widened, across[std::size_t(k) * width + x]);
            // Never negative, as the window includes the pixel itself. An edge pixel of 100 beside
            // a full 255 gives 155.
            const uint32_t ring = uint32_t(widened - inside[x]);
            if (ring == 0)
                continue;
            // colour × ring + picture × (1 − ring), every channel, alpha included.
            uint32_t mixed = 0;
            // Adding 127 rounds to nearest. The colour's alpha is 255, so it is already valid as
            // premultiplied.
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t over = (colour >> shift) & 0xff, under = (out[x] >> shift) & 0xff;
                mixed |= ((over * ring + under * (255 - ring) + 127) / 255) << shift;
            }
            out[x] = mixed;
        }
    }
}

}  // namespace mirovan
