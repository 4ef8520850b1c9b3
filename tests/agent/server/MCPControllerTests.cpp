/*
 * Drives the controller that switches agent access on and off, keeps the access token and runs the
 * loopback server. Real sockets carry the requests, while timers and main thread work advance only
 * when a test pumps the manual executor. The stores and recorded callbacks live in the fixture, so
 * a second controller made from it sees what the first one saved, as after a relaunch.
 */
#include "agent/server/MCPController.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "agent/LoopbackClient.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// Holds a loopback port the way another program would: a plain listening socket.
class PortHolder {
public:
    // The address leaves the port at 0, so the system picks a free one, and getsockname reads back
    // which it was. Tests therefore don't depend on a fixed port being free.
    PortHolder() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~PortHolder() { release(); }
    // Can be called more than once: the descriptor is set to -1, so the destructor doesn't close a
    // number that may belong to another socket by then. The port number stays readable for later
    // comparisons.
    void release() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    uint16_t port = 0;

private:
    int m_fd = -1;
};

// Tests hold their controllers as local variables, which are destroyed before these members, so
// the callbacks that capture the fixture don't outlive what they write to.
struct ControllerFixture : ::testing::Test {
    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    std::vector<std::pair<std::string, AgentUsageProperties>> usage;
    std::vector<std::string> clipboard;
    int serverStarts = 0;

    std::unique_ptr<MCPController> make(uint16_t port, std::string version = "2.1") {
        return std::make_unique<MCPController>(MCPController::Environment{
            main, settings, secrets,
            [this](std::string_view event, const AgentUsageProperties& p) { usage.emplace_back(event, p); },
            [this](const std::string& text) { clipboard.push_back(text); }, std::move(version), port, {},
            [this] { ++serverStarts; }});
    }
};

TEST_F(ControllerFixture, TokenIsMadeOnceKeptAndTakenOverFromTheOldSetting) {
    const std::string token = make(0)->token();
    // 64 lower-case hex digits, which is 32 bytes.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(make(0)->token(), token) << "a new controller (a relaunch) keeps it";
    EXPECT_NE(makeAgentToken(), makeAgentToken());

    // A store without a token leaves the old setting as the one existing source. Reading the token
    // moves it: it lands in the secret store and disappears from the settings.
    InMemorySecretStore fresh;
    settings.setString("mcp.token", "old-token");
    MCPController controller({main, settings, fresh, nullptr, nullptr, "", 0});
    EXPECT_EQ(controller.token(), "old-token");
    EXPECT_EQ(fresh.read("Mirovan", "agent-token"), "old-token");
    EXPECT_FALSE(settings.contains("mcp.token"));
}

TEST_F(ControllerFixture, SetupTexts) {
    // Access stays off here, so the texts must be complete from the configured port and the token,
    // before any server runs.
    auto controller = make(MCPController::defaultPort);
    const std::string token = controller->token();
    EXPECT_EQ(controller->setupCommand(), "claude mcp add --transport http mirovan http://127.0.0.1:47317/mcp "
                                          "--header \"Authorization: Bearer " + token + "\"");
    EXPECT_EQ(controller->clientConfiguration(),
              "{\n  \"mcpServers\": {\n    \"mirovan\": {\n      \"type\": \"http\",\n"
              "      \"url\": \"http://127.0.0.1:47317/mcp\",\n"
              "      \"headers\": { \"Authorization\": \"Bearer " + token + "\" }\n    }\n  }\n}");
    // The layout above is matched as text. Parsing it as well shows that it is valid JSON.
    EXPECT_TRUE(JSONValue::parse(controller->clientConfiguration()).isObject());
}

TEST_F(ControllerFixture, SwitchingOnStartsOneServerThatAnswers) {
    // Port 0 asks for any free port, so the client has to use boundPort(). The empty version is
    // what makes the server report "1.0" below.
    auto controller = make(0, "");
    EXPECT_FALSE(controller->isEnabled.get());
    controller->setEnabled(true);
    // Switching on again must not start a second server: serverStarts is still 1 further down.
    controller->setEnabled(true);
    EXPECT_TRUE(settings.boolValue("mcp.enabled", false));
    ASSERT_TRUE(controller->boundPort());
    ASSERT_EQ(usage.size(), 2u);
    EXPECT_EQ(usage[0], (std::pair<std::string, AgentUsageProperties>{"mcp_toggled", {{"enabled", true}}}));

    // A client on another thread while the main executor is pumped here.
    const uint16_t port = *controller->boundPort();
    const std::string token = controller->token();
    std::string response;
    std::thread client([&] {
        const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";
        response = test::roundTrip(port, "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + token +
                                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    // This thread blocks without pumping the main executor, so initialize has to be answered
    // without any main thread work.
    client.join();
    EXPECT_NE(response.find(R"("serverInfo":{"name":"mirovan","version":"1.0"})"), std::string::npos) << response;

    std::string toolResponse;
    std::thread toolClient([&] {
        const std::string body = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tap"}})";
        toolResponse = test::roundTrip(port, "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + token +
                                                 "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    // A tool call does need the main executor. Joining first would block the thread that has to
    // pump it, so the loop runs until the call has been recorded and the join follows.
    EXPECT_TRUE(main.runUntil([&] { return !usage.empty() && usage.back().first == "mcp_tool_called"; }));
    toolClient.join();
    EXPECT_NE(toolResponse.find(R"("isError":true)"), std::string::npos) << toolResponse;

    controller->setEnabled(false);
    // Checked without pumping, so the server has to be down by the time setEnabled returns.
    EXPECT_FALSE(controller->isServerRunning());
    EXPECT_EQ(serverStarts, 1) << "the text reader warms up once per start";
    controller->setEnabled(true);
    EXPECT_EQ(serverStarts, 2);
}

TEST_F(ControllerFixture, APortHeldByAnotherProgramIsRetriedUntilFree) {
    PortHolder holder;
    auto controller = make(holder.port);
    controller->setEnabled(true);
    // The failed start is reported through the main executor, so the test pumps until the message
    // appears.
    ASSERT_TRUE(main.runUntil([&] { return controller->failure.get().has_value(); }));
    EXPECT_EQ(*controller->failure.get(), "Port " + std::to_string(holder.port) +
                                              " is taken by another app, often a second copy of Mirovan. Quit it "
                                              "and Mirovan reconnects.");
    EXPECT_FALSE(controller->isServerRunning());
    EXPECT_TRUE(controller->isRetryPending());

    main.advance(MCPController::retryDelay);  // still taken: fails again and plans the next try
    ASSERT_TRUE(main.runUntil([&] { return controller->isRetryPending(); }));
    EXPECT_TRUE(controller->failure.get().has_value());

    // Freeing the port isn't enough by itself: the next attempt comes when the delay has passed on
    // the manual clock. Success then clears the failure message.
    holder.release();
    main.advance(MCPController::retryDelay);
    ASSERT_TRUE(main.runUntil([&] { return !controller->failure.get().has_value(); }));
    EXPECT_TRUE(controller->isServerRunning());
    // The retry must end on the configured port, because the setup texts given to clients name it.
    EXPECT_EQ(controller->boundPort(), holder.port);
}

TEST_F(ControllerFixture, SwitchingOffCancelsAPendingRetry) {
    PortHolder holder;
    auto controller = make(holder.port);
    controller->setEnabled(true);
    ASSERT_TRUE(main.runUntil([&] { return controller->isRetryPending(); }));
    controller->setEnabled(false);
    EXPECT_FALSE(controller->failure.get().has_value());
    // The port is freed before time moves on. A retry that survived the switch-off could then bind
    // it, and the last check would notice.
    holder.release();
    main.advance(Seconds(10));
    main.runUntilIdle();
    EXPECT_FALSE(controller->isServerRunning());
}

TEST_F(ControllerFixture, CopyingASetupTextSwitchesAccessOn) {
    auto controller = make(0);
    // Copying the command is enough to switch access on, start the server and record the toggle,
    // with no separate call to setEnabled.
    controller->copySetupCommand(controller->setupCommand());
    EXPECT_TRUE(controller->isEnabled.get());
    EXPECT_TRUE(controller->isServerRunning());
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_TRUE(clipboard[0].starts_with("claude mcp add"));
    EXPECT_EQ(usage.at(0).second.at("enabled"), AgentUsageValue(true));
}

}  // namespace
}  // namespace mirovan
