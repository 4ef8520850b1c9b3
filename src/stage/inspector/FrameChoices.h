#pragma once

#include <string>
#include <vector>

#include "media/scene/DeviceFrameService.h"
#include "model/look/SkinSeries.h"

namespace mirovan {

// The frame picker's skins of one series, in the order they were offered.
struct SkinGroup {
    SkinSeries series;
    std::vector<DeviceSkin> skins;
};

// The skins that fit, narrowed to those whose readable name holds `query` (untrimmed,
// ignoring case), grouped by series in picker order.
std::vector<SkinGroup> skinGroups(const std::vector<DeviceSkin>& fitting, const std::string& query);
// "Pixel 9", "Foldables" or "Other".
std::string seriesTitle(const SkinSeries& series);

// The name of the frame in use for the phone section: the skin's readable name, the
// iPhone display's name or "Generic", with " (Auto)" when chosen automatically for an
// Android phone.
std::string frameName(const ResolvedFrame& frame, bool isShowingIPhone, const FrameSelection& selection);

}  // namespace mirovan
