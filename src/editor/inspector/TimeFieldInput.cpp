#include "editor/inspector/TimeFieldInput.h"

#include <cmath>

#include "model/project/edit/EditLimits.h"
#include "model/project/edit/TimeText.h"

namespace mirovan {

TimeFieldCommit commitTimeText(std::string_view typed, double shown) {
    const auto parsed = parseTimeText(typed);
    // No edit is longer than a day, so a longer time is refused like any non-time rather
    // than handed to the model as a number it cannot place.
    if (!parsed || *parsed > kLongestEditSeconds || !(std::fabs(*parsed - shown) > 0.0005))
        return {std::nullopt, formatTimecode(shown)};
    return {*parsed, formatTimecode(*parsed)};
}

}  // namespace mirovan
