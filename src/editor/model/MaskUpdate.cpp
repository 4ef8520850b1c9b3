/*
 * Changes one mask in a project's list, found by id, or its place in that list.
 */
#include "editor/model/MaskUpdate.h"

#include <algorithm>

namespace mirovan {

void updateMask(ProjectEdits& edits, const Uuid& id, const std::function<void(MaskRegion&)>& change) {
    for (MaskRegion& mask : edits.masks) {
        if (mask.id != id)
            continue;
        change(mask);
        Rect& r = mask.rect;
        // The size is clamped first because the origin's upper limit depends on it: a mask 0.5
        // wide at x 0.8 moves to x 0.5.
        r.size.width = std::clamp(r.size.width, 0.04, 1.0);
        r.size.height = std::clamp(r.size.height, 0.02, 1.0);
        r.origin.x = std::clamp(r.origin.x, 0.0, 1 - r.size.width);
        r.origin.y = std::clamp(r.origin.y, 0.0, 1 - r.size.height);
        return;
    }
}

void moveMaskInOrder(ProjectEdits& edits, const Uuid& id, int offset) {
    auto& masks = edits.masks;
    const auto found = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == id; });
    if (found == masks.end())
        return;
    const auto i = static_cast<std::ptrdiff_t>(found - masks.begin());
    // Signed, so that a step before the first mask gives -1 and is refused instead of wrapping to
    // a huge index.
    const std::ptrdiff_t j = i + offset;
    if (j < 0 || j >= static_cast<std::ptrdiff_t>(masks.size()))
        return;
    std::swap(masks[static_cast<size_t>(i)], masks[static_cast<size_t>(j)]);
}

}  // namespace mirovan
