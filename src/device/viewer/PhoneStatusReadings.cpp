/*
 * Holds the query for the phone's orientation and two parsers that search a command's whole output
 * for a marker, wherever it stands, and give nothing when it is absent.
 */
#include "device/viewer/PhoneStatusReadings.h"

#include "platform/core/EnumCoding.h"

namespace mirovan {

const ShellCommand& orientationQuery() {
    // The pipe and the quotes belong to the phone's shell; -m1 stops at the first matching line
    // and -o prints only the matched part.
    static const ShellCommand query{"dumpsys", "display", "|", "grep", "-m1", "-oE", "'mCurrentOrientation=[0-9]'"};
    return query;
}

std::optional<PhoneWakefulness> parseWakefulness(std::string_view output) {
    constexpr std::string_view marker = "mWakefulness=";
    const size_t found = output.find(marker);
    if (found == std::string_view::npos)
        return std::nullopt;
    // From "mWakefulness=Awake" and a line break, the loop counts five letters and looks up
    // "Awake", so whatever follows the word does not matter.
    std::string_view word = output.substr(found + marker.size());
    size_t letters = 0;
    while (letters < word.size() && ((word[letters] >= 'A' && word[letters] <= 'Z') ||
                                     (word[letters] >= 'a' && word[letters] <= 'z')))
        ++letters;
    return fromRawText<PhoneWakefulness>(word.substr(0, letters));
}

std::optional<DeviceAppearance> parseNightMode(std::string_view output) {
    if (output.find("Night mode: yes") != std::string_view::npos)
        return DeviceAppearance::dark;
    if (output.find("Night mode: no") != std::string_view::npos)
        return DeviceAppearance::light;
    return std::nullopt;
}

}  // namespace mirovan
