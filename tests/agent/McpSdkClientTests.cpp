/*
 * Runs an installed protocol client against the server over loopback HTTP and judges the run by
 * its outcome. One test goes through the controller and checks the client's JSON report; the other
 * builds a bare server whose only tool is slower than the client's time limit. In both, the server
 * must be up before its port can be put into the URL, and the client gets that URL and the token
 * as arguments. Both tests skip themselves when the client is not installed.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "agent/McpClientProcess.h"
#include "agent/protocol/MCPHTTPServer.h"
#include "agent/protocol/MCPSchema.h"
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
    // `boundPort()` is an optional, so the assertion above must come before this dereference.
    const std::string url = "http://127.0.0.1:" + std::to_string(*controller.boundPort()) + "/mcp";
    const std::string token = controller.token();

    const test::McpClientRun run = test::runMcpClient("client.mjs", {url, token}, main, std::chrono::seconds(60));
    ASSERT_TRUE(run.exited) << "the client did not finish";
    // Checked before parsing, since `printed` is only worth reading as a report once the client
    // has ended well.
    ASSERT_TRUE(run.succeeded) << "the client reported a fault (see its output)";
    const JSONValue report = JSONValue::parse(run.printed);
    EXPECT_EQ(*report["protocolVersion"], JSONValue("2025-06-18"));
    EXPECT_EQ(*report["instructions"], JSONValue(agentServerInstructions())) << "byte for byte";
}

TEST(McpSdkClient, ALongCallWithProgressOutlastsTheClientsTimeLimit) {
    if (!test::isMcpClientInstalled())
        GTEST_SKIP() << "the protocol client is not installed: run `npm ci` in " << test::mcpClientFolder();

    std::mutex answeringLock;
    std::vector<std::thread> answering;
    MCPServerCore core;
    core.name = "mirovan";
    core.version = "1.0";
    core.tools = {{"slow", "Takes longer than the client waits.", objectSchema({})}};
    // Returns at once and leaves the reply to a thread of its own, so the 1200 ms of work do not
    // hold up the caller. The lock guards the vector, which the test thread reads later.
    core.call = [&](std::string, JSONValue, MCPToolReply reply) {
        std::lock_guard lock(answeringLock);
        answering.emplace_back([reply = std::move(reply)] {
            // Three times the client's 400 ms limit: the length of the work is the point here.
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            reply(MCPToolResult::text("done"));
        });
    };
    MCPHTTPServer::Limits limits;
    // About four intervals fit into the client's 400 ms limit, so notifications can arrive well
    // before it runs out.
    limits.progressInterval = std::chrono::milliseconds(100);
    const std::string token(64, 'a');
    MCPHTTPServer server(std::move(core), token, limits);
    std::promise<void> ready;
    server.onReady = [&] { ready.set_value(); };
    server.start(0);
    // Port 0 lets the system choose, so `port()` is read only after the server has reported ready.
    ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);

    ManualExecutor main;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/mcp";
    const test::McpClientRun run = test::runMcpClient("progress.mjs", {url, token}, main, std::chrono::seconds(60));
    {
        // Joining comes before the assertions: a failed ASSERT returns from the test, and
        // destroying a thread that is still joinable ends the whole process.
        std::lock_guard lock(answeringLock);
        for (auto& thread : answering)
            thread.join();
    }
    ASSERT_TRUE(run.exited) << "the client did not finish";
    EXPECT_TRUE(run.succeeded) << "the client reported a fault (see its output)";
}

}  // namespace
}  // namespace mirovan
