#pragma once

#include <optional>
#include <string_view>

#include "agent/protocol/MCPToolResult.h"
#include "model/phone/InputCapabilities.h"

namespace mirovan {

// Nothing when `condition` holds; else the refusal the agent reads. A phone that cannot be
// driven at all says why; a drivable phone that lacks what the tool needs gets `ownText`.
std::optional<MCPToolResult> phoneGuard(const InputCapabilities& capabilities, bool condition,
                                        std::string_view ownText);
// The guard of the touch tools.
std::optional<MCPToolResult> tapRefusal(const InputCapabilities& capabilities);

}  // namespace mirovan
