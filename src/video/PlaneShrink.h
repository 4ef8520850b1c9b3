#pragma once

#include <cstdint>

#include "video/PictureBox.h"

namespace mirovan {

// One plane of 8-bit samples, `width` × `height`, rows `stride` bytes apart.
struct SamplePlane {
    uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// `source` shrunk into `target` (no larger either way) by bilinear interpolation between
// sample centres, edges repeated: rows mixed first, then columns, each rounded down as
// `mixPixels` rounds a channel. Meant for shrinks to no less than half.
void shrinkPlane(const SamplePlane& source, const SamplePlane& target);
// Only the part `part` of `target` (inside it), the rest left as it was: there the same
// samples as the whole shrink.
void shrinkPlanePart(const SamplePlane& source, const SamplePlane& target, const PictureBox& part);

}  // namespace mirovan
