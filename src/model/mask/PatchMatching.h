#pragma once

#include "model/project/recording/LiveSample.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// A region followed by its pixels: a patch of one small gray frame compared with windows
// of another by normalised cross-correlation (1 is a perfect match). Rectangles are
// normalised to the frames, origin at the top left; both frames of a call share one size.
// Gray levels compare as the gray frames they stand for, with the same answers, and only
// the pixels a comparison reads are turned into values.

struct PatchMatch {
    Rect rect;  // where the patch lies in the second frame
    float score = 0;
    friend bool operator==(const PatchMatch&, const PatchMatch&) = default;
};

// The best score of A's patch under `inA` against B's windows whose corner lies within
// 2 px of `inB`'s corner. 0 when the patch is under 2 × 2 px or leaves A; -1 when no
// window fits in B.
float patchSimilarity(const GrayFrame& a, const GrayFrame& b, const Rect& inA, const Rect& inB);
float patchSimilarity(const GrayLevels& a, const GrayLevels& b, const Rect& inA, const Rect& inB);

// A's patch under `rect` searched in B around the same place: vertically over
// max(6, patch height × reach) px, horizontally over max(4, patch width × 0.2) px. A reach
// above 1.5 steps 2 px and then refines the best by 1 px. An invalid patch answers `rect`
// with score 0; a search in which no window fits answers `rect` with -1.
PatchMatch findPatchMatch(const GrayFrame& a, const GrayFrame& b, const Rect& rect, double reach);
PatchMatch findPatchMatch(const GrayLevels& a, const GrayLevels& b, const Rect& rect, double reach);

}  // namespace mirovan
