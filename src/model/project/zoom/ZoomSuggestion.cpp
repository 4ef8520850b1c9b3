/*
 * Turns the touch gestures of a recording into a list of zoom blocks. Gestures are sorted by start
 * time and split into taps, which can make zooms, and cut points, which end them. The taps are
 * then swept once in time order with at most one open group, which either absorbs the next tap or
 * is closed into a block first. A last pass joins blocks that nearly touch. Times are in seconds,
 * and start times also serve as keys between the steps.
 */
#include "model/project/zoom/ZoomSuggestion.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mirovan {

namespace {

constexpr double kTapReach = 0.03;
constexpr double kKeyboardTapLength = 0.5;
constexpr double kKeyboardTop = 0.6;
constexpr double kTypingGap = 0.6;
constexpr std::size_t kTypingRun = 4;
constexpr double kTapZoomLeadIn = 0.8;
constexpr double kTapZoomHold = 1.5;
constexpr double kTailMargin = 0.8;
constexpr double kLastSecond = 1.0;
constexpr double kSpreadWidth = 1.0;
constexpr double kSpreadHeight = 0.45;
constexpr double kShortestCutBlock = 1.2;
constexpr double kBridge = 0.8;
constexpr double kSuggestedZoom = 1.8;

struct PendingGroup {
    double start = 0;
    double end = 0;
    Point target;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;

    // Only widens the box, so all four limits must first be set to the opening tap; left at 0 they
    // would stretch the box to the origin.
    void include(Point p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

// Both bounds are exclusive: a cut exactly on a group's start or end does not split it. The first
// match in list order is returned.
std::optional<double> firstCutBetween(const std::vector<double>& cutPoints, double lower, double upper) {
    for (double c : cutPoints)
        if (lower < c && c < upper)
            return c;
    return std::nullopt;
}

ZoomBlock suggestedBlock(double start, double end, Point target) {
    ZoomBlock block;
    block.start = start;
    block.end = end;
    block.zoom = kSuggestedZoom;
    block.target = target;
    block.transition = ZoomTransition::smooth;
    block.isManual = false;
    block.allowsCrop = false;
    block.origin = ZoomOrigin::edited;
    return block;
}

}  // namespace

std::set<double> keyboardTapTimes(const std::vector<TouchGesture>& gestures) {
    std::set<double> times;
    std::vector<double> run;
    // A run below the minimum is discarded whole, so three quick taps low on the screen still
    // count as ordinary taps.
    auto closeRun = [&] {
        if (run.size() >= kTypingRun)
            times.insert(run.begin(), run.end());
        run.clear();
    };
    for (const auto& gesture : gestures) {
        bool keyboardLike = gesture.end - gesture.start < kKeyboardTapLength && gesture.reach <= kTapReach &&
                            gesture.from.y >= kKeyboardTop;
        // The gap is measured from start to start, not from the end of the previous press.
        if (keyboardLike && !run.empty() && gesture.start <= run.back() + kTypingGap) {
            run.push_back(gesture.start);
            continue;
        }
        // A gesture that breaks a run may itself be the first of the next one, so it is tested
        // again after the close.
        closeRun();
        if (keyboardLike)
            run.push_back(gesture.start);
    }
    closeRun();
    return times;
}

std::vector<ZoomBlock> groupTapsIntoZooms(std::vector<TapEvent> taps, const std::set<double>& quietTimes,
                                          const std::vector<double>& cutPoints, double duration) {
    std::stable_sort(taps.begin(), taps.end(), [](const TapEvent& a, const TapEvent& b) { return a.time < b.time; });
    std::vector<ZoomBlock> blocks;
    std::optional<PendingGroup> group;

    // A group with a cut inside ends at the cut and is dropped if under 1.2 s remain: start 4.2
    // with a cut at 5.0 leaves 0.8 s and gives no block. Without a cut there is no minimum length.
    auto ordinaryClose = [&] {
        if (auto cut = firstCutBetween(cutPoints, group->start, group->end)) {
            if (*cut - group->start >= kShortestCutBlock)
                blocks.push_back(suggestedBlock(group->start, *cut, group->target));
        } else {
            blocks.push_back(suggestedBlock(group->start, group->end, group->target));
        }
        group.reset();
    };
    // Ends the group where the lead-in of the tap that did not fit begins, or at an earlier cut,
    // so the two zooms do not overlap.
    auto spreadClose = [&](double lead) {
        double end = firstCutBetween(cutPoints, group->start, lead).value_or(lead);
        if (end - group->start >= kShortestCutBlock)
            blocks.push_back(suggestedBlock(group->start, end, group->target));
        group.reset();
    };

    for (const auto& tap : taps) {
        double t = tap.time;
        // NaN fails this test as well, so a tap without a usable time is ignored.
        if (!(t <= duration - kLastSecond))
            continue;
        // In a 20 s recording a tap at 5 spans 4.2 to 6.5. A tap at 0.5 starts at 0, and one at 19
        // is held only to 19.2.
        double lead = std::max(0.0, t - kTapZoomLeadIn);
        double hold = std::min(duration - kTailMargin, t + kTapZoomHold);
        // Taps at 5 and 7 meet here, since the first group lasts to 6.5 and the second lead-in
        // starts at 6.2.
        if (group && group->end >= lead) {
            if (firstCutBetween(cutPoints, group->start, t)) {
                ordinaryClose();
            } else {
                // The tap is tried on a copy, so that one lying too far away leaves the group's
                // box and end as they were for the close. The target stays that of the opening
                // tap.
                PendingGroup grown = *group;
                grown.include(tap.point);
                if (grown.maxX - grown.minX <= kSpreadWidth && grown.maxY - grown.minY <= kSpreadHeight) {
                    grown.end = std::max(grown.end, hold);
                    group = grown;
                    continue;
                }
                spreadClose(lead);
            }
        } else if (group) {
            ordinaryClose();
        }
        // Checked only after the open group was dealt with: a quiet tap can extend a group or
        // close it, and just the opening of a new one is skipped.
        if (quietTimes.count(t))
            continue;
        PendingGroup opened;
        opened.start = lead;
        opened.end = hold;
        opened.target = tap.point;
        opened.minX = opened.maxX = tap.point.x;
        opened.minY = opened.maxY = tap.point.y;
        group = opened;
    }
    if (group)
        ordinaryClose();
    return blocks;
}

// Needs the blocks in start order. Blocks 4.2–6.5 and 7.0–9.5 become 4.2–7.0 and 7.0–9.5; an end
// that lies past the next start is pulled back to it by the same assignment.
std::vector<ZoomBlock> bridgeZoomGaps(std::vector<ZoomBlock> blocks) {
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        // Written as a sum so that a gap of exactly the bridge length stays apart.
        if (blocks[i + 1].start < blocks[i].end + kBridge)
            blocks[i].end = blocks[i + 1].start;
    return blocks;
}

std::vector<ZoomBlock> suggestZoomBlocks(const std::vector<TouchGesture>& gestures,
                                         const std::map<double, TapEffect>& tapEffects, double duration) {
    std::vector<TouchGesture> sorted = gestures;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TouchGesture& a, const TouchGesture& b) { return a.start < b.start; });
    std::set<double> typing = keyboardTapTimes(sorted);

    std::vector<double> cutPoints;
    std::vector<TapEvent> taps;
    std::set<double> quiet;
    for (const auto& gesture : sorted) {
        // Swipes and typing cut at their start, so the zoom is over before they begin; a
        // navigation tap below cuts at its end, which keeps the zoom through the press.
        if (gesture.reach > kTapReach || typing.count(gesture.start)) {
            cutPoints.push_back(gesture.start);
            continue;
        }
        // Found by exact comparison of doubles, so the map's keys must be the very start times of
        // the gestures.
        auto effect = tapEffects.find(gesture.start);
        if (effect != tapEffects.end() && effect->second == TapEffect::navigation) {
            cutPoints.push_back(gesture.end);
            continue;
        }
        if (effect != tapEffects.end() && effect->second == TapEffect::nothing)
            quiet.insert(gesture.start);
        taps.push_back({gesture.start, gesture.from});
    }
    return bridgeZoomGaps(groupTapsIntoZooms(std::move(taps), quiet, cutPoints, duration));
}

}  // namespace mirovan
