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

// The part `part` (inside `target`) of `source` shrunk into `target` (no larger either
// way) by bilinear interpolation between sample centres, edges repeated: rows mixed first,
// then columns, each rounded down as `mixPixels` rounds a channel; the rest of `target` is
// left as it was. Each sample depends on its place alone, so a part gives the samples the
// whole shrink gives there. Meant for shrinks to no less than half.
void shrinkPlanePart(const SamplePlane& source, const SamplePlane& target, const PictureBox& part);

}  // namespace mirovan
