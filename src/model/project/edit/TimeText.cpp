#include "model/project/edit/TimeText.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/NumberFormat.h"
#include "platform/core/Numeric.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// Tab and every Unicode space separator (no-break and typographic spaces included),
// as UTF-8. Line breaks are not among them.
constexpr std::array<std::string_view, 18> blanks = {
    " ",            "\t",           "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

std::string_view withoutBlanks(std::string_view text) {
    for (bool removed = true; removed;) {
        removed = false;
        for (std::string_view blank : blanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                removed = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                removed = true;
            }
        }
    }
    return text;
}

std::string_view withoutSecondsUnit(std::string_view text) {
    constexpr std::string_view unit = "sS ";
    const size_t first = text.find_first_not_of(unit);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(unit) - first + 1);
}

}  // namespace

std::optional<double> parseTimeText(std::string_view text) {
    std::string normalized(withoutBlanks(text));
    for (char& c : normalized)
        if (c == ',')
            c = '.';
    const std::string_view time = withoutSecondsUnit(normalized);

    std::vector<std::string_view> pieces;
    for (size_t from = 0;;) {
        const size_t colon = time.find(':', from);
        pieces.push_back(time.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
        if (colon == std::string_view::npos)
            break;
        from = colon + 1;
    }
    if (pieces.size() > 2)
        return std::nullopt;

    const auto seconds = parseWholeCNumber(pieces.back());
    // Infinity is no time anyone can type on purpose; NaN fails the comparison.
    if (!seconds || !(*seconds >= 0) || std::isinf(*seconds))
        return std::nullopt;
    if (pieces.size() == 1)
        return *seconds + 0.0;  // "-0" reads as 0

    const auto minutes = parseWholeInteger(pieces.front(), 10);
    if (!minutes || *minutes < 0 || *minutes > std::numeric_limits<int64_t>::max() / 60 || !(*seconds < 60))
        return std::nullopt;
    return *seconds + 60.0 * static_cast<double>(*minutes);
}

std::string formatTimecode(double seconds) {
    const double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    int64_t minutes = saturatingInt64(std::floor((t + 0.0005) / 60));
    // Within half a millisecond below a whole minute the minute has already stepped up and
    // the remainder is a hair below zero; show it as zero rather than "-0.00".
    const double remainder = std::max(0.0, t - 60.0 * static_cast<double>(minutes));
    std::string secondsText = formatFixed(remainder, 2);
    // Within 5 ms below a whole minute the remainder rounds to 60.00: show the next minute.
    if (secondsText == "60.00" && minutes < std::numeric_limits<int64_t>::max()) {
        ++minutes;
        secondsText = "0.00";
    }
    if (secondsText.size() < 5)
        secondsText.insert(0, 5 - secondsText.size(), '0');
    return std::to_string(minutes) + ":" + secondsText;
}

}  // namespace mirovan
