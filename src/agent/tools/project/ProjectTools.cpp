/*
 * Binds each tool name to the function that answers it. Tools come in two shapes, plain functions
 * that return a finished result and coroutines that return a Task, and the install overloads bring
 * both to the one handler form setHandler takes. All handlers share a single ProjectAccess, kept
 * alive by the shared_ptr each one holds.
 */
#include "agent/tools/project/ProjectTools.h"

#include <memory>

#include "agent/server/MirovanMCPTools.h"
#include "agent/tools/project/CaptionsTool.h"
#include "agent/tools/project/CompressTool.h"
#include "agent/tools/project/ExportTools.h"
#include "agent/tools/project/ImportTools.h"
#include "agent/tools/project/LookTool.h"
#include "agent/tools/project/MasksTool.h"
#include "agent/tools/project/MusicTools.h"
#include "agent/tools/project/PolishTool.h"
#include "agent/tools/project/ProjectAccess.h"
#include "agent/tools/project/ScenesTool.h"
#include "agent/tools/project/ZoomTool.h"

namespace mirovan {
namespace {

// Wraps a finished result in a Task, so a plain function can serve where a coroutine is expected.
Task<MCPToolResult> answered(MCPToolResult result) { co_return result; }

using SyncTool = MCPToolResult (*)(ProjectAccess&, const JSONValue&);
using AsyncTool = Task<MCPToolResult> (*)(std::shared_ptr<ProjectAccess>, JSONValue);

// The tool runs to its end inside the handler call, before the Task exists, so the calling thread
// is held for that long.
void install(MirovanMCPTools& tools, std::string_view name, const std::shared_ptr<ProjectAccess>& access,
             SyncTool tool) {
    tools.setHandler(name, [access, tool](JSONValue arguments) { return answered(tool(*access, arguments)); });
}

void install(MirovanMCPTools& tools, std::string_view name, const std::shared_ptr<ProjectAccess>& access,
             AsyncTool tool) {
    // Passes the shared_ptr by value, so a suspended tool keeps its ProjectAccess even if the
    // handler is replaced meanwhile.
    tools.setHandler(name, [access, tool](JSONValue arguments) { return tool(access, std::move(arguments)); });
}

}  // namespace

void installProjectTools(MirovanMCPTools& tools, ProjectToolsHost& host) {
    // The signature of the function named in each call below picks the overload; a tool that
    // becomes a coroutine needs no change here.
    auto access = std::make_shared<ProjectAccess>(host);
    install(tools, "polish", access, polishProject);
    install(tools, "scenes", access, projectScenes);
    install(tools, "set_zooms", access, setProjectZooms);
    install(tools, "set_look", access, setProjectLook);
    install(tools, "set_captions", access, setProjectCaptions);
    install(tools, "set_masks", access, setProjectMasks);
    install(tools, "music_prompt", access, musicPrompt);
    install(tools, "music_grid", access, musicGrid);
    install(tools, "add_music", access, addMusic);
    install(tools, "export", access, exportProject);
    install(tools, "export_status", access, exportStatus);
    install(tools, "compress", access, compressVideo);
    install(tools, "import_video", access, importVideo);
    install(tools, "open_editor", access, openProjectEditor);
}

}  // namespace mirovan
