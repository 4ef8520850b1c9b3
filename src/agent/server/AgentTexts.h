#pragma once

#include <optional>
#include <string>
#include <vector>

#include "agent/protocol/MCPServerCore.h"

namespace mirovan {

// The 34 tools in catalogue order, built once on first use (safe from any thread).
const std::vector<MCPTool>& allAgentTools();
// "record_demo" and "polish", in that order.
const std::vector<MCPPrompt>& allAgentPrompts();
// The orientation sent to every client in its "initialize" answer.
const std::string& agentServerInstructions();

// The prompts' text, and the pieces that depend on one argument each. An absent
// argument is passed as nullopt.
std::string renderRecordDemo(const MCPPrompt::Values& values);
std::string renderPolish(const MCPPrompt::Values& values);
std::string languagesDirection(const std::optional<std::string>& languages);
std::string formatDirection(const std::optional<std::string>& format);
std::string musicDirection(const std::optional<std::string>& music);

}  // namespace mirovan
