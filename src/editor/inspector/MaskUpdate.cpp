/*
 * Edits the mask with a given id, then pulls its rectangle back into the unit frame.
 */
#include "editor/inspector/MaskUpdate.h"

#include <algorithm>

namespace mirovan {

void updateMask(ProjectEdits& edits, const Uuid& id, const std::function<void(MaskRegion&)>& change) {
    for (MaskRegion& mask : edits.masks) {
        if (mask.id != id)
            continue;
        change(mask);
        Rect& r = mask.rect;
        r.size.width = std::clamp(r.size.width, 0.04, 1.0);
        r.size.height = std::clamp(r.size.height, 0.02, 1.0);
        // Uses the width clamped above: a mask 0.3 wide can start at 0.7 at most.
        r.origin.x = std::clamp(r.origin.x, 0.0, 1 - r.size.width);
        r.origin.y = std::clamp(r.origin.y, 0.0, 1 - r.size.height);
        return;
    }
}

}  // namespace mirovan
