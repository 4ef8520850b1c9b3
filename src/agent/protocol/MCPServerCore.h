#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/protocol/MCPToolResult.h"
#include "platform/core/JSONValue.h"

namespace mirovan {

struct MCPTool {
    std::string name;
    std::string description;
    JSONValue inputSchema;
};

struct MCPPrompt {
    struct Argument {
        std::string name;
        std::string description;
        bool isRequired = false;
    };
    using Values = std::map<std::string, std::string, std::less<>>;

    std::string name;
    std::string description;
    std::vector<Argument> arguments;
    std::function<std::string(const Values&)> render;  // pure; any thread
};

inline constexpr std::array<std::string_view, 3> supportedProtocolVersions = {
    "2025-06-18", "2025-03-26", "2024-11-05"};
inline constexpr std::string_view latestProtocolVersion = "2025-06-18";

// Runs one tool and hands its result to `reply`, exactly once, on any thread. Must be
// callable from any thread, several calls at once.
using MCPToolReply = std::function<void(MCPToolResult)>;
using MCPToolCall = std::function<void(std::string name, JSONValue arguments, MCPToolReply reply)>;

// The reply message, or nothing for a notification.
using MCPMessageReply = std::function<void(std::optional<JSONValue>)>;

// The transport-free Model Context Protocol server: one decoded JSON-RPC message in, the
// reply out. Holds no session state; built once and only read afterwards, so handle()
// may run on several threads at once.
struct MCPServerCore {
    std::string name;
    std::string version;
    std::string instructions;
    std::vector<MCPTool> tools;
    std::vector<MCPPrompt> prompts;
    MCPToolCall call;

    // Calls `reply` exactly once: at once for every method but "tools/call", whose reply
    // comes when the tool's does. Every failure is a JSON-RPC error reply.
    void handle(const JSONValue& message, MCPMessageReply reply) const;
};

}  // namespace mirovan
