/*
 * Chooses the wording and setup text for each agent client; whatever is not claudeCode gets the
 * general variant.
 */
#include "app/agent/AgentAccessTexts.h"

#include "agent/server/MCPController.h"

namespace mirovan {

std::string_view agentClientTitle(AgentClient client) {
    return client == AgentClient::claudeCode ? "Claude Code" : "Other Clients";
}

std::string agentClientSetup(AgentClient client, MCPController& mcp) {
    return client == AgentClient::claudeCode ? mcp.setupCommand() : mcp.clientConfiguration();
}

std::string_view agentClientHint(AgentClient client) {
    return client == AgentClient::claudeCode
               ? "Paste it into Terminal, then start Claude Code and ask away."
               : "Add it to the MCP settings of Claude Desktop, Cursor or another client.";
}

// AgentAccessView multiplies this by the line spacing to cap the label's height; the copied text
// is not shortened by it.
int agentClientSetupLines(AgentClient client) { return client == AgentClient::claudeCode ? 2 : 4; }

}  // namespace mirovan
