#pragma once

#include <optional>
#include <string>

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "platform/core/Task.h"

namespace mirovan {

// "set_masks": hides or highlights boxes (on actions or spans of the edit) and texts
// (found and followed through the recording); replaces the project's masks unless
// `replace` is false.
Task<MCPToolResult> setProjectMasks(std::shared_ptr<ProjectAccess> access, JSONValue arguments);

// The warning an export adds when smart masks have lost their shape data, naming them.
std::optional<std::string> maskTrackingWarning(ProjectAccess& access, const ProjectBundle& bundle);

}  // namespace mirovan
