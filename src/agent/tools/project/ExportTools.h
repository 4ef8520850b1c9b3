#pragma once

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "media/project/ExportSettings.h"
#include "platform/core/Task.h"

namespace mirovan {

// The settings of an agent's export: the stage look's, with "resolution" ("1080p",
// "1440p", "2160p", "0p") and "format" ("hevc", "h264") when given exactly; at least
// 1080p when neither asks for the window's size.
ExportSettings agentExportSettings(const JSONValue& arguments, const Appearance& look);

// "export": renders a project on the stage's exporter and waits up to 45 s for it.
Task<MCPToolResult> exportProject(std::shared_ptr<ProjectAccess> access, JSONValue arguments);
// "export_status": waits up to 45 s for the running export, or repeats the last result.
Task<MCPToolResult> exportStatus(std::shared_ptr<ProjectAccess> access, JSONValue arguments);

}  // namespace mirovan
