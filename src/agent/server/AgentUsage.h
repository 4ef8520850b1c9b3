#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace mirovan {

// Where the agent server sends its usage events ("mcp_toggled", "mcp_tool_called"); the
// application connects it to its analytics service. Never carries tool arguments.
using AgentUsageValue = std::variant<std::string, double, bool>;
using AgentUsageProperties = std::map<std::string, AgentUsageValue, std::less<>>;
using AgentUsageReporter = std::function<void(std::string_view event, const AgentUsageProperties& properties)>;

}  // namespace mirovan
