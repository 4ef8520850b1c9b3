#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JSONValue.h"

namespace mirovan {

// An app installed on a simulator, as "simctl listapps" describes it.
struct SimulatorApp {
    std::string id;          // bundle identifier
    std::string name;
    std::string executable;  // the process name inside the simulator
    std::string path;        // empty when unknown

    using Types = std::set<std::string, std::less<>>;

    // The apps of a "listapps" answer (a property list) whose "ApplicationType" is one of
    // `allowedTypes`, by name in the file manager's order; empty for an unreadable answer.
    static std::vector<SimulatorApp> parseList(std::string_view output, const Types& allowedTypes);
    static std::optional<SimulatorApp> fromListEntry(const std::string& bundleIdentifier, const JSONValue& info,
                                                     const Types& allowedTypes);
    // The listed app in front, from the simulator's "launchctl list": the running
    // "UIKitApplication:" job of one of `apps` with the highest process id.
    static std::optional<std::string> frontmostBundleID(std::string_view output, const std::vector<SimulatorApp>& apps);

    friend bool operator==(const SimulatorApp&, const SimulatorApp&) = default;
};

}  // namespace mirovan
