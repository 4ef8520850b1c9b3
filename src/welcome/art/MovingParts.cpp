/*
 * Compares two frames index by index, collects the areas that differ and merges overlaps into one
 * region.
 */
#include "welcome/art/MovingParts.h"

#include <algorithm>

namespace mirovan {

namespace {

// `rects` with every two that overlap replaced by the rectangle around both, until none do.
std::vector<QRect> joinedWhereOverlapping(std::vector<QRect> rects) {
    // Each join restarts the scan, since the grown rectangle may reach one already passed: with x
    // spans 0–9, 20–29 and 5–24, the first joins the third, then the second. Every join removes a
    // rectangle, so this ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t a = 0; a < rects.size() && !joined; ++a)
            for (std::size_t b = a + 1; b < rects.size() && !joined; ++b)
                if (rects[a].intersects(rects[b])) {
                    rects[a] |= rects[b];
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                }
    }
    return rects;
}

}  // namespace

QRegion changedArea(const MovingParts& before, const MovingParts& after) {
    std::vector<QRect> changed;
    const auto add = [&](const MovingPart& part) {
        if (!part.area.isEmpty())
            changed.push_back(part.area);
    };
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t index = 0; index < common; ++index)
        if (before[index] != after[index]) {
            // The old area needs repainting too, or the part would stay visible where it was.
            add(before[index]);
            add(after[index]);
        }
    // At most one of these two loops runs, for the longer list's tail.
    for (std::size_t index = common; index < before.size(); ++index)
        add(before[index]);
    for (std::size_t index = common; index < after.size(); ++index)
        add(after[index]);
    QRegion area;
    for (const QRect& rect : joinedWhereOverlapping(std::move(changed)))
        area += rect;
    return area;
}

QRect pointsCovering(const QRectF& rect) {
    // Empty stays empty, so changedArea skips it; otherwise 1.2 to 3.5 aligns to 1 to 4, then
    // grows to 0 to 5.
    return rect.isEmpty() ? QRect() : rect.toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace mirovan
