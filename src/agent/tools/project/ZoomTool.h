#pragma once

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"

namespace mirovan {

// "set_zooms": plans camera moves over runs of actions and regions of the screen,
// replaces the project's zooms with them, keeps them in the clip at normal speed and
// reports them in edit time.
MCPToolResult setProjectZooms(ProjectAccess& access, const JSONValue& arguments);

}  // namespace mirovan
