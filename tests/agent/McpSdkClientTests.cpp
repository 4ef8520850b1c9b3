#include <gtest/gtest.h>

#include "agent/McpClientProcess.h"
#include "agent/server/AgentTexts.h"
#include "agent/server/MCPController.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

TEST(McpSdkClient, ConnectsListsCallsAndIsRefusedWithoutTheToken) {
    if (!test::isMcpClientInstalled())
        GTEST_SKIP() << "the protocol client is not installed: run `npm ci` in " << test::mcpClientFolder();

    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    MCPController controller({main, settings, secrets, nullptr, nullptr, "3.4", 0});
    controller.setEnabled(true);
    ASSERT_TRUE(controller.boundPort());
    const std::string url = "http://127.0.0.1:" + std::to_string(*controller.boundPort()) + "/mcp";
    const std::string token = controller.token();

    const test::McpClientRun run = test::runMcpClient("client.mjs", {url, token}, main, std::chrono::seconds(60));
    ASSERT_TRUE(run.exited) << "the client did not finish";
    ASSERT_TRUE(run.succeeded) << "the client reported a fault (see its output)";
    const JSONValue report = JSONValue::parse(run.printed);
    EXPECT_EQ(*report["protocolVersion"], JSONValue("2025-06-18"));
    EXPECT_EQ(*report["instructions"], JSONValue(agentServerInstructions())) << "byte for byte";
}

}  // namespace
}  // namespace mirovan
