#pragma once

#include <string>
#include <string_view>

namespace mirovan {

// A moment as people of `locale` (a BCP 47 tag such as "en-US") write it: the
// abbreviated date and the short time, in the time zone `timeZone` (an IANA id such as
// "Europe/Berlin"; an unknown id is UTC). For "en-US": "Jan 5, 2026, 3:07 PM".
std::string abbreviatedDateAndShortTime(double unixSeconds, std::string_view locale, std::string_view timeZone);

}  // namespace mirovan
