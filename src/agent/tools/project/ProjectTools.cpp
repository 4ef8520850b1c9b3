#include "agent/tools/project/ProjectTools.h"

#include <memory>

#include "agent/server/MirovanMCPTools.h"
#include "agent/tools/project/LookTool.h"
#include "agent/tools/project/PolishTool.h"
#include "agent/tools/project/ProjectAccess.h"

namespace mirovan {
namespace {

Task<MCPToolResult> answered(MCPToolResult result) { co_return result; }

using SyncTool = MCPToolResult (*)(ProjectAccess&, const JSONValue&);

void install(MirovanMCPTools& tools, std::string_view name, const std::shared_ptr<ProjectAccess>& access,
             SyncTool tool) {
    tools.setHandler(name, [access, tool](JSONValue arguments) { return answered(tool(*access, arguments)); });
}

}  // namespace

void installProjectTools(MirovanMCPTools& tools, ProjectToolsHost& host) {
    auto access = std::make_shared<ProjectAccess>(host);
    install(tools, "polish", access, polishProject);
    install(tools, "set_look", access, setProjectLook);
}

}  // namespace mirovan
