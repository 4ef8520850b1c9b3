#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "agent/protocol/HTTPRequest.h"
#include "agent/protocol/MCPServerCore.h"

namespace mirovan {

// Carries the protocol core over plain HTTP/1.1 on the loopback interface (127.0.0.1 and
// ::1): one POST to "/mcp" per connection, a bearer token, an origin check, and the core's
// reply as the body. Its listener and connections run on a thread of its own; tool
// calls go wherever the core's call function sends them.
//
// A tool call that asks for progress (a progress token in its "_meta") and is still
// running after `progressInterval` turns its response into an event stream: a progress
// notification every interval, then the reply, so that a client waiting with a time
// limit knows the work goes on.
//
// Stopping closes the listener and every connection and waits for the thread to end; a
// tool call still out then finishes unanswered.
class MCPHTTPServer {
public:
    struct Limits {
        size_t maxBodySize = 8 * 1024 * 1024;
        // At the cap, a connection that has its answer, or else the one still sending
        // its request at the lowest rate, is closed to make room (the latter answered
        // "503 Service Unavailable"); when every connection has its request in, a
        // newcomer is answered the same.
        size_t maxConnections = 64;
        // Time for the header block to arrive; a slower client is dropped.
        std::chrono::milliseconds headerTimeout{5000};
        // Time for the body to arrive once the header block is in; a slower client is
        // dropped.
        std::chrono::milliseconds bodyTimeout{5000};
        // Time for a request to arrive whole; a slower client is dropped.
        std::chrono::milliseconds readTimeout{15000};
        // After a response, time for the client to read it and close before we do.
        std::chrono::milliseconds lingerTimeout{2000};
        // Between progress notifications of a long tool call that asked for them; well
        // inside the official client's default 60 s limit.
        std::chrono::milliseconds progressInterval{10000};
    };

    static constexpr size_t receiveChunkSize = 64 * 1024;

    MCPHTTPServer(MCPServerCore core, std::string token, Limits limits);
    MCPHTTPServer(MCPServerCore core, std::string token) : MCPHTTPServer(std::move(core), std::move(token), Limits{}) {}
    ~MCPHTTPServer();  // stops

    MCPHTTPServer(const MCPHTTPServer&) = delete;
    MCPHTTPServer& operator=(const MCPHTTPServer&) = delete;

    // Set before start(); called on the server's thread, so they must not stop or
    // destroy the server themselves.
    std::function<void()> onReady;
    std::function<void(std::error_code)> onFailure;

    // Starts listening on `port` (0 picks a free one). Throws std::system_error when no
    // listening socket can be made at all; a port that cannot be bound (taken by another
    // process) is reported through onFailure instead.
    void start(uint16_t port);
    void stop();

    // The bound port once start() has bound one.
    uint16_t port() const;

    // The status a request is refused with once its head is in, in the order of the
    // checks: path, origin and host, token, method. Nothing when it may go on.
    static std::optional<std::string_view> refusal(const HTTPRequest& head, std::string_view token);

    struct State;  // the listener thread's working state, defined in the source

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// Compares without an early exit, so the time taken does not tell how much matched.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace mirovan
