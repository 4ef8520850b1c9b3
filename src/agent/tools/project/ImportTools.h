#pragma once

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "platform/core/Task.h"

namespace mirovan {

// "import_video": a new project in the projects folder from a screen recording on disk,
// made exactly as the app's own import makes it.
Task<MCPToolResult> importVideo(std::shared_ptr<ProjectAccess> access, JSONValue arguments);
// "open_editor": opens a project in an editor window, where tool changes show at once.
MCPToolResult openProjectEditor(ProjectAccess& access, const JSONValue& arguments);

}  // namespace mirovan
