#pragma once

#include <string>

namespace mirovan {

// The editor's time text "m:ss.s" (no hours: an hour reads 60:00.0). Negative seconds
// read as 0; the tenths are rounded before the minute is taken, so 59.96 reads 1:00.0.
std::string formatClock(double seconds);

// "1:05": whole minutes and two-digit whole seconds (65.9 s reads 1:05). Negative or
// unknown seconds read 0:00.
std::string minutesAndSeconds(double seconds);

// "0:01.5 – 1:15.0 of the recording".
std::string rangeText(double start, double end);

}  // namespace mirovan
