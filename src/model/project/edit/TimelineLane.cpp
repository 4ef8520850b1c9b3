/*
 * Keeps the order of the timeline lanes as a list that names each lane once, and turns it into
 * comma-separated text and back. Every function that takes an order first passes it through
 * normalizedOrder, so the moves can look a lane up and erase it without checking that it was
 * found. snapTime stands apart and picks a nearby time from a list of candidates.
 */
#include "model/project/edit/TimelineLane.h"

#include <algorithm>
#include <cmath>

namespace mirovan::LaneOrder {

std::vector<TimelineLane> defaultOrder() {
    constexpr auto lanes = allCases<TimelineLane>();
    return {lanes.begin(), lanes.end()};
}

std::vector<TimelineLane> normalizedOrder(const std::vector<TimelineLane>& lanes) {
    std::vector<TimelineLane> result;
    auto keep = [&](TimelineLane lane) {
        if (std::find(result.begin(), result.end(), lane) == result.end())
            result.push_back(lane);
    };
    for (auto lane : lanes)
        keep(lane);
    // Lanes not mentioned go to the end in default order. If the default is 1 2 3 4, the list 3 3
    // 1 becomes 3 1 2 4.
    for (auto lane : defaultOrder())
        keep(lane);
    return result;
}

std::vector<TimelineLane> decodeOrder(std::string_view text) {
    std::vector<TimelineLane> lanes;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t comma = text.find(',', begin);
        std::string_view piece = text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        // A name that matches no lane is skipped, so the rest of the text still counts;
        // normalizedOrder then fills the gaps.
        if (auto lane = fromRawText<TimelineLane>(piece))
            lanes.push_back(*lane);
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    return normalizedOrder(lanes);
}

std::string encodeOrder(const std::vector<TimelineLane>& lanes) {
    std::string text;
    for (auto lane : normalizedOrder(lanes)) {
        if (!text.empty())
            text += ',';
        text += rawText(lane);
    }
    return text;
}

std::vector<TimelineLane> moveLane(const std::vector<TimelineLane>& order, TimelineLane lane,
                                   std::optional<TimelineLane> before) {
    auto lanes = normalizedOrder(order);
    lanes.erase(std::find(lanes.begin(), lanes.end(), lane));
    // Looked up only after the erase, which invalidates earlier iterators. If before is the moved
    // lane itself, it is no longer found and the lane goes last.
    auto at = before ? std::find(lanes.begin(), lanes.end(), *before) : lanes.end();
    lanes.insert(at, lane);
    return lanes;
}

std::vector<TimelineLane> dropOrder(const std::vector<TimelineLane>& order, TimelineLane lane, TimelineLane onto) {
    auto lanes = normalizedOrder(order);
    if (lane == onto)
        return lanes;
    auto from = std::find(lanes.begin(), lanes.end(), lane);
    auto target = std::find(lanes.begin(), lanes.end(), onto);
    // A lane dragged down lands below its target, one dragged up lands above it. In 1 2 3 4,
    // dropping 1 onto 3 gives 2 3 1 4, and dropping 4 onto 2 gives 1 4 2 3.
    if (from < target) {
        auto below = std::next(target);
        return moveLane(lanes, lane, below == lanes.end() ? std::nullopt : std::optional(*below));
    }
    return moveLane(lanes, lane, onto);
}

std::vector<TimelineLane> shiftOrder(const std::vector<TimelineLane>& order, TimelineLane lane, int by) {
    auto lanes = normalizedOrder(order);
    auto position = std::find(lanes.begin(), lanes.end(), lane) - lanes.begin();
    lanes.erase(lanes.begin() + position);
    // The size is taken after the erase, so it equals the last valid position. In a list of four,
    // moving the lane at index 3 by 2 asks for 5 and stays at 3.
    long target = std::clamp<long>(static_cast<long>(position) + by, 0, static_cast<long>(lanes.size()));
    lanes.insert(lanes.begin() + target, lane);
    return lanes;
}

}  // namespace mirovan::LaneOrder

namespace mirovan {

std::optional<double> snapTime(const std::vector<double>& candidates, double time, double tolerance) {
    std::optional<double> nearest;
    // The strict comparison lets the earlier candidate win a tie: for candidates 4 and 6, time 5
    // and tolerance 1, the result is 4, as a distance equal to the tolerance still snaps.
    for (double candidate : candidates)
        if (!nearest || std::fabs(candidate - time) < std::fabs(*nearest - time))
            nearest = candidate;
    if (nearest && std::fabs(*nearest - time) <= tolerance)
        return nearest;
    return std::nullopt;
}

}  // namespace mirovan
