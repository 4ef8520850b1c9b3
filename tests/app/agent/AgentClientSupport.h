#pragma once

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "agent/McpClientProcess.h"
#include "agent/server/MCPController.h"

namespace mirovan::apptest {

// Calls the tools in order with the official client against the application's own agent
// server (switched on first), while `main` serves the calls; each answer as the client
// saw it: name, isError, texts, images, progress. Empty when the client failed.
inline nlohmann::json callThroughClient(MCPController& mcp, ManualExecutor& main, const nlohmann::json& calls) {
    mcp.setEnabled(true);
    if (!main.runUntil([&] { return mcp.boundPort().has_value(); }, std::chrono::seconds(10))) {
        ADD_FAILURE() << "the agent server did not start";
        return {};
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(*mcp.boundPort()) + "/mcp";
    const test::McpClientRun run =
        test::runMcpClient("call-tools.mjs", {url, mcp.token(), calls.dump()}, main, std::chrono::seconds(900));
    if (!run.succeeded) {
        ADD_FAILURE() << "the client failed: " << run.printed;
        return {};
    }
    return nlohmann::json::parse(run.printed);
}

}  // namespace mirovan::apptest
