#pragma once

#include <map>
#include <set>
#include <vector>

#include "model/project/recording/TapEvent.h"
#include "model/project/recording/TouchGesture.h"
#include "model/project/zoom/ZoomBlock.h"

namespace mirovan {

// Zoom blocks proposed from the presses of a recording: taps close together become one
// zoom; swipes, typing and taps that change most of the screen end a zoom instead.
// Every block has zoom 1.8, a smooth transition and origin `edited`; callers mark them
// as suggestions when they merge them in.
std::vector<ZoomBlock> suggestZoomBlocks(const std::vector<TouchGesture>& gestures,
                                         const std::map<double, TapEffect>& tapEffects, double duration);

// Start times of the gestures (in start order) that belong to a run of four or more
// short taps in the lower 40 % of the screen, each at most 0.6 s after the previous.
std::set<double> keyboardTapTimes(const std::vector<TouchGesture>& gestures);

// Groups the taps into zoom blocks. A tap in `quietTimes` may lengthen a group but never
// opens one; no group stretches over a cut point.
std::vector<ZoomBlock> groupTapsIntoZooms(std::vector<TapEvent> taps, const std::set<double>& quietTimes,
                                          const std::vector<double>& cutPoints, double duration);

// Closes gaps under 0.8 s by running each block on to the next one's start.
std::vector<ZoomBlock> bridgeZoomGaps(std::vector<ZoomBlock> blocks);

}  // namespace mirovan
