#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// Reading rules shared by the project documents beyond the plain coders: times must be
// finite (an infinite or NaN time would turn into endless durations or huge buffers
// later), and file names stored in a document must name a file inside the bundle.

// A finite number or a JsonDecodeError naming `key`.
double requireFinite(double value, std::string_view key);

// Required time in seconds; missing, null, not a number or not finite fails.
double readTime(const JsonObjectReader& reader, std::string_view key);
// Optional time: absent or null gives the fallback; a present value must be finite.
double readTime(const JsonObjectReader& reader, std::string_view key, double fallback);
// Optional list of times: absent or null gives an empty list; every element must be finite.
std::vector<double> readTimes(const JsonObjectReader& reader, std::string_view key);

// True for a single plain file name: not empty, not "." or "..", no path separator
// and no NUL, so it cannot reach outside the folder it is looked up in.
bool isPlainFileName(std::string_view name);

// Required file name that passes isPlainFileName.
std::string readFileName(const JsonObjectReader& reader, std::string_view key);

}  // namespace mirovan
