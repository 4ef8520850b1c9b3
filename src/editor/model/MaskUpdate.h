#pragma once

#include <functional>

#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// Changes the mask of that id (nothing when none has it) and keeps its rectangle valid:
// 0.04…1 wide, 0.02…1 high, inside the frame.
void updateMask(ProjectEdits& edits, const Uuid& id, const std::function<void(MaskRegion&)>& change);
// Swaps the mask with the one `offset` places away; nothing past either end.
void moveMaskInOrder(ProjectEdits& edits, const Uuid& id, int offset);

}  // namespace mirovan
