#include "editor/model/ClockText.h"

#include <cmath>

#include <fmt/format.h>

namespace mirovan {

std::string formatClock(double seconds) {
    // Work in whole tenths so that a time rounding up to the next minute carries into it
    // instead of reading "0:60.0".
    const double tenths = std::round(std::max(0.0, seconds) * 10);
    const long long minutes = static_cast<long long>(tenths / 600);
    const double rest = (tenths - static_cast<double>(minutes) * 600) / 10;
    return fmt::format("{}:{:04.1f}", minutes, rest);
}

std::string minutesAndSeconds(double seconds) {
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::string rangeText(double start, double end) {
    return formatClock(start) + " \u2013 " + formatClock(end) + " of the recording";
}

}  // namespace mirovan
