#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/phone/ShellCommand.h"

namespace mirovan {

// Commands on the app open on the phone, and readers of what the package and activity
// managers print. The package is quoted into every command; callers check it with
// isAndroidPackageName() before offering the action.
ShellCommandList launchAppCommand(std::string_view package);
// Stops the app, then opens it again.
ShellCommandList restartAppCommands(std::string_view package);
// Takes each permission away and clears its user flags, in the given order.
ShellCommandList revokePermissionsCommands(std::string_view package, const std::vector<std::string>& permissions);

// The granted runtime permissions in a package dump, sorted, each once.
std::vector<std::string> parseRuntimePermissions(std::string_view dump);
// The package of the resumed activity in the activity manager's output, or nothing.
std::optional<std::string> parseForegroundApp(std::string_view output);

}  // namespace mirovan
