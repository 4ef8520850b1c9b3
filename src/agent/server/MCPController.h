#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "agent/protocol/MCPHTTPServer.h"
#include "agent/server/AgentUsage.h"
#include "agent/server/MirovanMCPTools.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SecretStore.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The application's one owner of agent access: the switch and its setting, the server
// around a fresh protocol core, the bearer token, the reason the server is not running,
// and a restart every 3 s after a failure. Main thread only.
class MCPController {
public:
    static constexpr uint16_t defaultPort = 47317;
    static constexpr Seconds retryDelay{3};
    static constexpr std::string_view enabledKey = "mcp.enabled";
    static constexpr std::string_view legacyTokenKey = "mcp.token";

    struct Environment {
        MainExecutor& main;
        SettingsStore& settings;
        SecretStore& secrets;
        AgentUsageReporter reportUsage;
        std::function<void(const std::string&)> copyToClipboard;
        std::string version;  // the application's short version; "1.0" when empty
        uint16_t port = defaultPort;
        MCPHTTPServer::Limits limits = {};
        // After each successful start (the text reader warms up); must return at once.
        std::function<void()> onServerStarted{};
    };

    explicit MCPController(Environment environment);
    ~MCPController();
    MCPController(const MCPController&) = delete;
    MCPController& operator=(const MCPController&) = delete;

    Observed<bool> isEnabled;
    Observed<std::optional<std::string>> failure;  // why the server is not running

    // The switch as the user flips it: stored, reported, and the server started or stopped.
    void setEnabled(bool on);
    // Never block: the listener comes up or fails on its own thread. Starting twice starts
    // one server.
    void start();
    void stop();

    // The bearer token: from the secret store, else taken over from the older settings
    // key, else made once from 32 random bytes. Never logged.
    std::string token();
    std::string setupCommand();
    std::string clientConfiguration();
    // Copies a setup text; switches agent access on first when it is off.
    void copySetupCommand(const std::string& text);

    bool isServerRunning() const { return m_server != nullptr; }
    bool isRetryPending() const { return m_retry.isScheduled(); }
    // The port the running server bound (the configured one, or the free one a test got).
    std::optional<uint16_t> boundPort() const;
    MirovanMCPTools& tools() { return *m_tools; }

private:
    void listenerReady(uint64_t generation);
    void listenerFailed(uint64_t generation, std::error_code error);
    void tearDownServer();
    std::string endpoint() const;

    // Carries the server thread's callbacks to the main executor, and stops carrying them
    // once the controller (and perhaps the executor) is gone.
    struct Relay {
        std::mutex mutex;
        MainExecutor* main = nullptr;
        void post(std::function<void()> work);
    };

    Environment m_env;
    std::shared_ptr<MirovanMCPTools> m_tools;
    std::shared_ptr<Relay> m_relay;
    std::unique_ptr<MCPHTTPServer> m_server;
    uint64_t m_generation = 0;  // tells a stale server's callbacks from the current one's
    DelayedCall m_retry;
    std::optional<std::string> m_unsavedToken;  // when the secret store refuses it
    std::shared_ptr<MCPController*> m_self = std::make_shared<MCPController*>(this);
};

// 64 lower-case hexadecimal digits from 32 bytes of the system's secure random source.
std::string makeAgentToken();

}  // namespace mirovan
