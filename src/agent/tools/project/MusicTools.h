#pragma once

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "platform/core/Task.h"

namespace mirovan {

// The audio file extensions taken as music, lower case.
bool isMusicFileExtension(const std::filesystem::path& file);

// "music_prompt": a soundtrack brief for the edit.
MCPToolResult musicPrompt(ProjectAccess& access, const JSONValue& arguments);
// "music_grid": a tempo and bars that put the drop on a downbeat, with the edit's events.
MCPToolResult musicGrid(ProjectAccess& access, const JSONValue& arguments);
// "add_music": copies an audio file into the bundle (on a worker) and makes it the music.
Task<MCPToolResult> addMusic(std::shared_ptr<ProjectAccess> access, JSONValue arguments);

}  // namespace mirovan
