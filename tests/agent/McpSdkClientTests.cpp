#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "agent/server/AgentTexts.h"
#include "agent/server/MCPController.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

extern char** environ;

namespace mirovan {
namespace {

// The official TypeScript client, installed by scripts/install-test-peers.sh (npm ci).
// Named by the build: __FILE__ is relative when the compiler cache rewrites paths.
const std::filesystem::path kClientFolder = MIROVAN_AGENT_CLIENT;

TEST(McpSdkClient, ConnectsListsCallsAndIsRefusedWithoutTheToken) {
    if (!std::filesystem::exists(kClientFolder / "node_modules" / "@modelcontextprotocol" / "sdk"))
        GTEST_SKIP() << "the protocol client is not installed: run `npm ci` in " << kClientFolder;

    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    MCPController controller({main, settings, secrets, nullptr, nullptr, "3.4", 0});
    controller.setEnabled(true);
    ASSERT_TRUE(controller.boundPort());
    const std::string url = "http://127.0.0.1:" + std::to_string(*controller.boundPort()) + "/mcp";
    const std::string token = controller.token();

    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string script = (kClientFolder / "client.mjs").string();
    std::vector<char*> argv = {const_cast<char*>("node"), const_cast<char*>(script.c_str()),
                               const_cast<char*>(url.c_str()), const_cast<char*>(token.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawnp(&child, "node", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);

    int status = 0;
    const bool exited = main.runUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; },
                                      std::chrono::seconds(60));
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(got));
    ::close(output[0]);

    ASSERT_TRUE(exited) << "the client did not finish";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the client reported a fault (see its output)";
    const JSONValue report = JSONValue::parse(printed);
    EXPECT_EQ(*report["protocolVersion"], JSONValue("2025-06-18"));
    EXPECT_EQ(*report["instructions"], JSONValue(agentServerInstructions())) << "byte for byte";
}

}  // namespace
}  // namespace mirovan
