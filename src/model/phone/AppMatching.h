#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// One installed app as a free-text query sees it: its package or bundle identifier and
// the name shown to the user (on Android the package itself).
struct AppCandidate {
    std::string id;
    std::string label;
};

// The id of the app a free-text query means, or nothing. Compared trimmed and lower-cased,
// tier by tier: exact id, exact label, label prefix, last part of the id, substring of
// either; the first tier with a match decides, and in it the shortest label wins (the
// earlier candidate on a tie).
std::optional<std::string> matchApps(std::string_view query, const std::vector<AppCandidate>& candidates);

}  // namespace mirovan
