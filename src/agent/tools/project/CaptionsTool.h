#pragma once

#include <string>
#include <variant>
#include <vector>

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "model/project/edit/CaptionLine.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/recording/TouchGesture.h"

namespace mirovan {

// The captions the agent wrote (edit time, or just before an action) as lines in
// recording time, sorted, each clipped at the next one's start and the edit's end;
// or the message about the first faulty element.
std::variant<std::vector<CaptionLine>, std::string> captionLines(const JSONValue::Array& captions,
                                                                 const std::vector<TouchGesture>& actions,
                                                                 const EditTimeline& timeline);

// "set_captions": replaces every caption of a project and may set their look.
MCPToolResult setProjectCaptions(ProjectAccess& access, const JSONValue& arguments);

}  // namespace mirovan
