#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/project/recording/TapEvent.h"
#include "model/project/recording/TouchGesture.h"
#include "model/project/recording/VideoSegment.h"
#include "platform/core/Task.h"

class QImage;

namespace mirovan {

// A 72 × 160 gray picture of a whole frame, stretched, one byte a pixel: small enough
// that comparing two of them costs nothing, large enough to see a screen change.
std::vector<std::uint8_t> tapLook(const QImage& frame);

// How much of the screen changed between two tap looks: at least 35 % of the bytes
// differing by more than 24 is another screen, under 0.5 % is nothing.
TapEffect compareTapLooks(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after);

// What each tap (a touch that moved at most 0.03 of the screen) did, by its start time:
// the screen 0.1 s before the press against the screen 0.6 s after the release, both
// from the segment that holds the earlier picture. Taps that cannot be judged have no
// entry. Blocks (decodes small frames); never throws.
std::map<double, TapEffect> classifyTapEffects(const std::vector<TouchGesture>& gestures,
                                               const std::vector<VideoSegment>& segments, const ProjectBundle& bundle);

// The same on `workers`, for the editor's zoom suggestions.
Task<std::map<double, TapEffect>> classifyTapEffectsOn(Executor& workers, std::vector<TouchGesture> gestures,
                                                       ProjectContent content);

}  // namespace mirovan
