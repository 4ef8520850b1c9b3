/*
 * Gives the project tools one shared numbering of a recording's touches, along with a helper that
 * trims text.
 */
#include "agent/tools/project/RecordingActions.h"

#include <algorithm>

#include "model/project/recording/LiveSamples.h"

namespace mirovan {

std::vector<TouchGesture> recordingActions(const RecordingLog& log) {
    std::vector<TouchGesture> actions = LiveSamples::touchGestures(log.samples);
    std::stable_sort(actions.begin(), actions.end(),
                     [](const TouchGesture& a, const TouchGesture& b) { return a.start < b.start; });
    return actions;
}

std::string trimmedText(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // The last position always exists here, since a non-blank character was found above.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

}  // namespace mirovan
