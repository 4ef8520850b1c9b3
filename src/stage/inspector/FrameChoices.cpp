#include "stage/inspector/FrameChoices.h"

#include <algorithm>

#include <QString>

namespace mirovan {

std::vector<SkinGroup> skinGroups(const std::vector<DeviceSkin>& fitting, const std::string& query) {
    const QString wanted = QString::fromStdString(query);
    std::vector<SkinGroup> groups;
    for (const DeviceSkin& skin : fitting) {
        if (!wanted.isEmpty() &&
            !QString::fromStdString(DeviceSkin::displayName(skin.id)).contains(wanted, Qt::CaseInsensitive))
            continue;
        const SkinSeries series = SkinSeries::fromName(skin.id);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const SkinGroup& g) { return g.series == series; });
        if (group == groups.end())
            group = groups.insert(groups.end(), SkinGroup{series, {}});
        group->skins.push_back(skin);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SkinGroup& a, const SkinGroup& b) { return a.series < b.series; });
    return groups;
}

std::string seriesTitle(const SkinSeries& series) {
    switch (series.kind) {
    case SkinSeries::Kind::pixel: return "Pixel " + std::to_string(series.number);
    case SkinSeries::Kind::foldables: return "Foldables";
    case SkinSeries::Kind::other: break;
    }
    return "Other";
}

std::string frameName(const ResolvedFrame& frame, bool isShowingIPhone, const FrameSelection& selection) {
    std::string name = "Generic";
    if (const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame))
        name = DeviceSkin::displayName(skin->skin.id);
    else if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame))
        name = iphone->display.name;
    if (!isShowingIPhone && selection.kind == FrameSelection::Kind::automatic)
        name += " (Auto)";
    return name;
}

}  // namespace mirovan
