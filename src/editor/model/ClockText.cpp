#include "editor/model/ClockText.h"

#include <cmath>

#include <fmt/format.h>

namespace mirovan {

std::string formatClock(double seconds) {
    // "%d:%04.1f" of whole minutes and the seconds left: the rest rounds to the nearest
    // tenth as printf does, so an exact half goes to the even tenth (1.25 reads 0:01.2).
    const double clamped = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    long long minutes = static_cast<long long>(clamped) / 60;
    std::string rest = fmt::format("{:04.1f}", clamped - static_cast<double>(minutes) * 60);
    // A rest that rounds up to a whole minute carries into it instead of reading "0:60.0".
    if (rest == "60.0") {
        ++minutes;
        rest = "00.0";
    }
    return fmt::format("{}:{}", minutes, rest);
}

std::string minutesAndSeconds(double seconds) {
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::string rangeText(double start, double end) {
    return formatClock(start) + " \u2013 " + formatClock(end) + " of the recording";
}

}  // namespace mirovan
