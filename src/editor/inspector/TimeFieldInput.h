#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// What committing a typed time does: the time to hand on (none when the text is no time,
// lies beyond what an edit can hold, or is within half a millisecond of the shown value)
// and the text the field shows afterwards.
struct TimeFieldCommit {
    std::optional<double> value;
    std::string text;
    friend bool operator==(const TimeFieldCommit&, const TimeFieldCommit&) = default;
};

TimeFieldCommit commitTimeText(std::string_view typed, double shown);

}  // namespace mirovan
