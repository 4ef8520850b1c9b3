/*
 * Turns agent access on and off and brings the server back after its listener fails. start()
 * builds a protocol core whose calls go to the shared tools object, hands it to a new server
 * together with the token, and hooks up callbacks that return to the main executor through the
 * relay. Each start and each teardown advances a generation number, and a callback carrying an
 * older number is ignored. A listener failure tears the server down and schedules another start().
 * The server and the setup texts take their token from the same token() method.
 */
#include "agent/server/MCPController.h"

#include <sys/random.h>

#include <array>
#include <stdexcept>

#include "agent/server/AgentTexts.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kMCPControllerLog("MCPController");

// These two name the stored token's entry. If either changes, token() no longer finds the old
// entry and clients already set up hold a token that does not match.
constexpr std::string_view kSecretService = "Mirovan";
constexpr std::string_view kSecretAccount = "agent-token";

}  // namespace

std::string makeAgentToken() {
    std::array<unsigned char, 32> bytes{};
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on until all 32 are filled. Any other error throws rather than leave zero bytes in the
    // token.
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    token.reserve(64);
    for (unsigned char byte : bytes) {
        // High half first: byte 0x3f becomes "3f".
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

// The setting is read before the environment is moved into m_env, and m_tools takes its executor
// from m_env; both depend on the members' declaration order. A stored "on" only sets isEnabled
// here; the server waits for a call to start().
MCPController::MCPController(Environment environment)
    : isEnabled(environment.settings.boolValue(enabledKey, false)),
      m_env(std::move(environment)),
      m_tools(std::make_shared<MirovanMCPTools>(m_env.main, m_env.reportUsage)),
      m_relay(std::make_shared<Relay>()) {
    m_relay->main = &m_env.main;
}

void MCPController::Relay::post(std::function<void()> work) {
    // The lock is held while posting, so the destructor cannot clear the pointer between the check
    // and its use.
    std::lock_guard lock(mutex);
    if (main)
        main->post(std::move(work));
}

MCPController::~MCPController() {
    {
        // Cleared before the server stops, so its last callbacks post nothing. The lock is
        // released before stop(), which leaves a callback on the server's thread free to take it.
        std::lock_guard lock(m_relay->mutex);
        m_relay->main = nullptr;
    }
    m_retry.cancel();
    if (m_server)
        m_server->stop();
    // A call still working (an import, say) would hold its worker thread past the end.
    m_tools->cancelCalls();
}

void MCPController::setEnabled(bool on) {
    isEnabled = on;
    m_env.settings.setBool(enabledKey, on);
    if (m_env.reportUsage)
        m_env.reportUsage("mcp_toggled", {{"enabled", on}});
    if (on)
        start();
    else
        stop();
}

void MCPController::start() {
    if (m_server)
        return;
    MCPServerCore core;
    core.name = "mirovan";
    core.version = m_env.version.empty() ? "1.0" : m_env.version;
    core.instructions = agentServerInstructions();
    core.tools = allAgentTools();
    core.prompts = allAgentPrompts();
    // The lambda shares ownership of the tools, so they last as long as the server's core can call
    // them.
    core.call = [tools = m_tools](std::string name, JSONValue arguments, MCPToolReply reply) {
        tools->call(std::move(name), std::move(arguments), std::move(reply));
    };

    auto server = std::make_unique<MCPHTTPServer>(std::move(core), token(), m_env.limits);
    // Taken before the callbacks are made, since they capture it by value.
    const uint64_t generation = ++m_generation;
    // The callbacks hold only a weak pointer: work already posted when the controller is destroyed
    // fails to lock it and does nothing.
    const std::weak_ptr<MCPController*> weak = m_self;
    server->onReady = [relay = m_relay, weak, generation] {
        relay->post([weak, generation] {
            if (const auto self = weak.lock())
                (*self)->listenerReady(generation);
        });
    };
    server->onFailure = [relay = m_relay, weak, generation](std::error_code error) {
        relay->post([weak, generation, error] {
            if (const auto self = weak.lock())
                (*self)->listenerFailed(generation, error);
        });
    };
    try {
        // The server is still a local here. If start() throws, it is destroyed, m_server stays
        // null and a later start() can try again.
        server->start(m_env.port);
    } catch (const std::system_error& error) {
        failure = std::optional<std::string>(error.code().message());
        return;
    }
    m_server = std::move(server);
    if (m_env.onServerStarted)
        m_env.onServerStarted();
}

void MCPController::stop() {
    m_retry.cancel();
    m_retry = {};
    // Also advances the generation, so a failure already posted by the old server cannot overwrite
    // the cleared reason or schedule a retry.
    tearDownServer();
    failure = std::nullopt;
}

void MCPController::tearDownServer() {
    if (m_server) {
        m_server->stop();
        m_server.reset();
    }
    ++m_generation;  // callbacks still on their way belong to no server now
}

void MCPController::listenerReady(uint64_t generation) {
    if (generation == m_generation)
        failure = std::nullopt;
}

void MCPController::listenerFailed(uint64_t generation, std::error_code error) {
    // For example, a server started as generation 1 and then stopped leaves m_generation at 2; its
    // late failure still carries 1 and ends here.
    if (generation != m_generation)
        return;
    if (error == std::errc::address_in_use)
        failure = std::optional<std::string>("Port " + std::to_string(m_env.port) +
                                             " is taken by another app, often a second copy of Mirovan. Quit it "
                                             "and Mirovan reconnects.");
    else
        failure = std::optional<std::string>("Agent access stopped: " + error.message() + ". Reconnecting\u2026");
    kMCPControllerLog.warning("agent access stopped: {}", error.message());
    // Must come before the retry, because start() returns at once while m_server is set. The
    // failure text stays until a listener is ready, stop() clears it or a new failure replaces it.
    tearDownServer();
    m_retry.cancel();
    const std::weak_ptr<MCPController*> weak = m_self;
    m_retry = m_env.main.postAfter(retryDelay, [weak] {
        if (const auto self = weak.lock()) {
            MCPController& controller = **self;
            // Dropped before start(), so that the fired call no longer counts as a pending retry.
            controller.m_retry = {};
            if (controller.isEnabled.get())
                controller.start();
        }
    });
}

std::optional<uint16_t> MCPController::boundPort() const {
    // Port 0 means that the server has no bound port to report yet.
    if (!m_server || m_server->port() == 0)
        return std::nullopt;
    return m_server->port();
}

std::string MCPController::token() {
    if (m_unsavedToken)
        return *m_unsavedToken;
    try {
        if (auto stored = m_env.secrets.read(kSecretService, kSecretAccount))
            return *stored;
        std::string token = m_env.settings.stringValue(legacyTokenKey);
        const bool legacy = m_env.settings.contains(legacyTokenKey) && !token.empty();
        if (!legacy)
            token = makeAgentToken();
        // Written before the older key is removed: if the write throws, the token is still in the
        // settings.
        m_env.secrets.write(kSecretService, kSecretAccount, token);
        if (legacy)
            m_env.settings.remove(legacyTokenKey);
        return token;
    } catch (const SecretStoreError& error) {
        // Keep one token for this run so that the server and the setup texts agree.
        kMCPControllerLog.warning("the agent token cannot be kept in the secret store: {}", error.what());
        m_unsavedToken = m_env.settings.contains(legacyTokenKey) ? m_env.settings.stringValue(legacyTokenKey)
                                                                 : makeAgentToken();
        return *m_unsavedToken;
    }
}

// Uses the configured port rather than the bound one, so the setup texts can be made while no
// server runs.
std::string MCPController::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(m_env.port) + "/mcp";
}

// Not const because token() may have to create and store the token first.
std::string MCPController::setupCommand() {
    return "claude mcp add --transport http mirovan " + endpoint() + " --header \"Authorization: Bearer " +
           token() + "\"";
}

std::string MCPController::clientConfiguration() {
    return "{\n"
           "  \"mcpServers\": {\n"
           "    \"mirovan\": {\n"
           "      \"type\": \"http\",\n"
           "      \"url\": \"" +
           endpoint() +
           "\",\n"
           "      \"headers\": { \"Authorization\": \"Bearer " +
           token() +
           "\" }\n"
           "    }\n"
           "  }\n"
           "}";
}

void MCPController::copySetupCommand(const std::string& text) {
    // The text is copied as given, even if the server then fails to start.
    if (!isEnabled.get())
        setEnabled(true);
    if (m_env.copyToClipboard)
        m_env.copyToClipboard(text);
}

}  // namespace mirovan
