#pragma once

#include <string>
#include <variant>
#include <vector>

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "model/look/Appearance.h"

namespace mirovan {

// The change texts of the settings read, in a fixed order, or the refusal of the first
// bad one. Touches nothing but `look`.
using LookChanges = std::variant<std::vector<std::string>, std::string>;
LookChanges applyLookArguments(const JSONValue& arguments, Appearance& look);

// "set_look": changes the named settings of a project's look and keeps the rest.
MCPToolResult setProjectLook(ProjectAccess& access, const JSONValue& arguments);

}  // namespace mirovan
