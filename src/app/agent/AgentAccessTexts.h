#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mirovan {

class MCPController;

// The agent clients the connection steps are written for, in the picker's order.
enum class AgentClient { claudeCode, other };
inline constexpr std::array<AgentClient, 2> kAgentClients = {AgentClient::claudeCode, AgentClient::other};

std::string_view agentClientTitle(AgentClient client);
// The setup text shown and copied for the client.
std::string agentClientSetup(AgentClient client, MCPController& mcp);
std::string_view agentClientHint(AgentClient client);
// How many lines of the setup text the box shows.
int agentClientSetupLines(AgentClient client);

// A request to paste into an agent, and what the agent then does.
struct AgentPrompt {
    std::string_view text;
    std::string_view effect;
};

inline constexpr std::array<AgentPrompt, 5> kAgentPromptExamples{{
    {"Record a demo of creating a habit in my app and export it for Reels",
     "Taps through the phone, records, zooms on the key taps and exports 9:16"},
    {"Polish my last recording with zooms and music", "Trims the pauses, picks zooms and lays a soundtrack on the beat"},
    {"Cut a 15-second promo from my last recording", "Finds the best scenes, times them to music and exports"},
    {"Walk through onboarding and show me every screen", "Navigates the app and captures each screen"},
    {"Compress the last export to fit under 10 MB", "Saves a smaller 10-bit copy next to the video"},
}};

}  // namespace mirovan
