/*
 * Works out where a zoom's camera stands and joins several zooms' shots into one timeline.
 * Everything is computed from the arguments, with no shared state.
 */
#include "agent/tools/project/PromoShot.h"

#include <algorithm>

namespace mirovan {

Rect PromoShot::viewportFor(const Rect& region, double screenShare, double mostZoom) {
    const Rect padded{{region.minX() - 0.1 * region.width(), region.minY() - 0.1 * region.height()},
                      {1.2 * region.width(), 1.2 * region.height()}};
    // The 0.001 floor keeps an empty region from dividing by zero.
    const double zx = 1 / std::max(0.001, padded.width());
    const double fit = padded.height() > 0.001 ? std::min(zx, 1 / padded.height()) : std::min(zx, 1000.0);
    const double share = std::max(0.01, screenShare);
    const double lo = 1 / (0.7 * share);
    const double hi = 1 / (0.58 * share);
    // The padded region asks for fit, but the visible share and mostZoom overrule it. A fit of
    // 2.78 with share 0.9 is held to hi = 1.92, a side of 0.522, which is 58 % of the screen.
    const double zoom = std::min({mostZoom, hi, std::max(fit, lo)});
    const double side = 1 / zoom;
    auto origin = [side](double centre) { return std::min(1 - side, std::max(0.0, centre - side / 2)); };
    return {{origin(padded.midX()), origin(padded.midY())}, {side, side}};
}

std::vector<PromoShot> PromoShot::mergeRepeats(const std::vector<PromoShot>& shots) {
    std::vector<PromoShot> merged;
    for (const PromoShot& shot : shots) {
        // A gap between two equal neighbours is absorbed; A, B, A stays three shots.
        if (!merged.empty() && merged.back().viewport == shot.viewport)
            merged.back().end = shot.end;
        else
            merged.push_back(shot);
    }
    return merged;
}

std::vector<PromoShot> PromoShot::timeline(std::vector<std::vector<PromoShot>> lists) {
    // Must come first: front and back below are undefined on an empty list.
    std::erase_if(lists, [](const std::vector<PromoShot>& list) { return list.empty(); });
    std::stable_sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
        return a.front().start < b.front().start;
    });
    for (std::size_t i = 0; i + 1 < lists.size(); ++i) {
        PromoShot& last = lists[i].back();
        const double next = lists[i + 1].front().start;
        // For a last shot from 10.0 s, a next start at 11.5 s cuts at 10.7 s; at 11.2 s only 0.4 s
        // would be left, so it runs up to 11.2 s.
        const double cut = (next - 0.8) - last.start >= 0.5 ? next - 0.8 : next;
        last.end = std::min(last.end, cut);
    }
    std::vector<PromoShot> shots;
    for (const auto& list : lists)
        for (const PromoShot& shot : list)
            if (shot.end > shot.start)
                shots.push_back(shot);
    return shots;
}

}  // namespace mirovan
