#pragma once

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"

namespace mirovan {

// "polish": trims a recording's edit to its activity, speeds up its pauses, keeps only
// hand-set zooms and sets the output format, stored as one change.
MCPToolResult polishProject(ProjectAccess& access, const JSONValue& arguments);

}  // namespace mirovan
