#include "welcome/art/MovingParts.h"

#include <algorithm>

namespace mirovan {

QRegion changedArea(const MovingParts& before, const MovingParts& after) {
    QRegion changed;
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t index = 0; index < common; ++index)
        if (before[index] != after[index])
            changed += before[index].area + after[index].area;
    for (std::size_t index = common; index < before.size(); ++index)
        changed += before[index].area;
    for (std::size_t index = common; index < after.size(); ++index)
        changed += after[index].area;
    return changed;
}

QRegion pointsCovering(const QRectF& rect) {
    return rect.isEmpty() ? QRegion() : QRegion(rect.toAlignedRect().adjusted(-1, -1, 1, 1));
}

}  // namespace mirovan
