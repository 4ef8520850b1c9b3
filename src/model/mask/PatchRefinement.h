#pragma once

#include <optional>

#include "model/mask/PatchMatching.h"

namespace mirovan {

// A followed patch measured to a fraction of a pixel on full-size gray levels, always
// against the frame it was taken from: each frame's place is found anew, so the rounding
// of one match never carries into the next.

// Where A's patch under `inA` lies in B, looked for over whole-pixel offsets within
// `radius` px of the corner of `near` and then between pixels, by a parabola through the
// best score and its neighbours on each axis. The rect keeps `inA`'s size; its score is
// the best normalised cross-correlation. Large patches are compared on an even grid of at
// most about 16 000 of their pixels. None when the frames differ in size, the patch is
// under 2 × 2 px, leaves A or is flat, or no window near `near` fits in B.
std::optional<PatchMatch> refinePatchMatch(const GrayLevels& a, const GrayLevels& b, const Rect& inA, const Rect& near,
                                           int radius);

}  // namespace mirovan
