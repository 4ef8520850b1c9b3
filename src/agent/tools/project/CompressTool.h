#pragma once

#include <optional>
#include <string>
#include <variant>

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "model/project/edit/CompressionTarget.h"
#include "platform/core/Task.h"

namespace mirovan {

// "half", "sharing" or a whole number of megabytes above 0 ("25mb", "25 MB", "+25"), any
// case; otherwise the refusal to show the agent.
std::variant<CompressionTarget, std::string> compressionTarget(const std::optional<std::string>& target);

// The size of a file as the system's file-size texts write it: decimal units ("12.3 MB").
std::string fileSizeText(uint64_t bytes);

// "compress": a smaller 10-bit HEVC copy of a movie beside it, made on a worker.
Task<MCPToolResult> compressVideo(std::shared_ptr<ProjectAccess> access, JSONValue arguments);

}  // namespace mirovan
