#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// The rows of the editor's timeline; declaration order is the default order.
enum class TimelineLane { clip, phone, mic, music, zoom, masks, captions, camera, takes, taps };

template <>
struct EnumTexts<TimelineLane> {
    static constexpr std::string_view name = "timeline lane";
    static constexpr std::array<EnumText<TimelineLane>, 10> table{{
        {TimelineLane::clip, "clip"},
        {TimelineLane::phone, "phone"},
        {TimelineLane::mic, "mic"},
        {TimelineLane::music, "music"},
        {TimelineLane::zoom, "zoom"},
        {TimelineLane::masks, "masks"},
        {TimelineLane::captions, "captions"},
        {TimelineLane::camera, "camera"},
        {TimelineLane::takes, "takes"},
        {TimelineLane::taps, "taps"},
    }};
};

// The user's lane order, kept as comma-separated text in a setting. Every function
// returns a complete order holding each lane exactly once.
namespace LaneOrder {

std::vector<TimelineLane> defaultOrder();
// Each lane once, in its first place, the missing ones after in default order.
std::vector<TimelineLane> normalizedOrder(const std::vector<TimelineLane>& lanes);
// The stored text read leniently: unknown names are skipped, nothing is trimmed.
std::vector<TimelineLane> decodeOrder(std::string_view text);
std::string encodeOrder(const std::vector<TimelineLane>& lanes);
// `lane` moved just before `before`, or to the end when `before` is none.
std::vector<TimelineLane> moveLane(const std::vector<TimelineLane>& order, TimelineLane lane,
                                   std::optional<TimelineLane> before);
// The order after dragging `lane` onto `onto`'s row: below it when coming from above,
// above it otherwise.
std::vector<TimelineLane> dropOrder(const std::vector<TimelineLane>& order, TimelineLane lane, TimelineLane onto);
// `lane` moved by a signed number of places, kept within the list.
std::vector<TimelineLane> shiftOrder(const std::vector<TimelineLane>& order, TimelineLane lane, int by);

}  // namespace LaneOrder

// The candidate nearest to `time` (the first among equally near ones) when it lies
// within `tolerance`, inclusive.
std::optional<double> snapTime(const std::vector<double>& candidates, double time, double tolerance);

}  // namespace mirovan
