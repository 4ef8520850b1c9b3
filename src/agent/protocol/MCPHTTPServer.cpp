#include "agent/protocol/MCPHTTPServer.h"

#define ASIO_STANDALONE
#include <asio.hpp>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "agent/protocol/ProgressStream.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kMCPHTTPServerLog("MCPHTTPServer");

constexpr std::string_view kOK = "200 OK";
constexpr std::string_view kAccepted = "202 Accepted";
constexpr std::string_view kBadRequest = "400 Bad Request";
constexpr std::string_view kUnauthorized = "401 Unauthorized";
constexpr std::string_view kForbidden = "403 Forbidden";
constexpr std::string_view kNotFound = "404 Not Found";
constexpr std::string_view kMethodNotAllowed = "405 Method Not Allowed";
constexpr std::string_view kContentTooLarge = "413 Content Too Large";
constexpr std::string_view kServiceUnavailable = "503 Service Unavailable";

// A connection's receive rate is measured over at least this long, so that a young one
// that has sent nothing yet is not taken for a fast one.
constexpr std::chrono::milliseconds kReceiveGrace{250};

// Bytes that have come in on the socket and wait to be read: a client that sent its
// request at once has sent it, whether or not the listener has read it yet.
size_t waitingBytes(const asio::ip::tcp::socket& socket) {
    asio::error_code ignored;
    return socket.available(ignored);
}

// Answers a connection there is no room for without waiting for its request: the few
// bytes fit the socket's buffer.
void turnAway(asio::ip::tcp::socket& socket) {
    asio::error_code ignored;
    socket.non_blocking(true, ignored);
    const std::string response = httpResponse(kServiceUnavailable, std::nullopt);
    asio::write(socket, asio::buffer(response), ignored);
    socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

}  // namespace

bool constantTimeEquals(std::string_view a, std::string_view b) {
    // Token length is public (always 64); only the content must not leak through timing.
    if (a.size() != b.size())
        return false;
    volatile unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::optional<std::string_view> MCPHTTPServer::refusal(const HTTPRequest& head, std::string_view token) {
    if (head.path != "/mcp")
        return kNotFound;
    if (!head.originAllowed() || !head.hostAllowed())
        return kForbidden;
    const auto bearer = head.bearerToken();
    if (!bearer || !constantTimeEquals(*bearer, token))
        return kUnauthorized;
    if (head.method != "POST")
        return kMethodNotAllowed;
    return std::nullopt;
}

namespace {
class Connection;
}  // namespace

// Everything the listener thread touches. Connections hold it, so a reply that finishes
// after the server stopped still finds it (and then drops the reply).
struct MCPHTTPServer::State : std::enable_shared_from_this<State> {
    State(MCPServerCore core, std::string token, Limits limits)
        : core(std::move(core)), token(std::move(token)), limits(limits) {}

    asio::io_context io;
    // Keeps the thread running while tool calls are out, until stop() lets it end.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    std::vector<asio::ip::tcp::acceptor> acceptors;
    MCPServerCore core;
    std::string token;
    Limits limits;
    std::vector<std::weak_ptr<Connection>> connections;  // open ones, oldest first; listener thread only
    std::atomic<uint16_t> port{0};
    std::function<void()> onReady;
    std::function<void(std::error_code)> onFailure;
    std::mutex replyLock;
    bool stopped = false;  // under replyLock: replies are no longer written

    void accept(asio::ip::tcp::acceptor& acceptor);
    void admit(asio::ip::tcp::socket socket);
    void closeAcceptors() {
        for (auto& acceptor : acceptors) {
            asio::error_code ignored;
            acceptor.close(ignored);
        }
    }
    void fail(std::error_code error) {
        closeAcceptors();
        // Asio's own category does not compare equal to std::errc values; the operating
        // system's does, so owners can recognise a port in use.
        if (error.category() == asio::system_category())
            error = std::error_code(error.value(), std::system_category());
        if (onFailure)
            onFailure(error);
    }
    // Runs `write` on the listener thread unless the server has stopped.
    void postReply(std::function<void()> write) {
        std::lock_guard lock(replyLock);
        if (!stopped)
            asio::post(io, std::move(write));
    }
    void closeAll();
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::shared_ptr<MCPHTTPServer::State> state, asio::ip::tcp::socket socket)
        : m_state(std::move(state)),
          m_socket(std::move(socket)),
          m_timer(m_state->io),
          m_acceptedAt(std::chrono::steady_clock::now()) {}

    bool isOpen() const { return m_socket.is_open(); }
    // Still sending its request, not yet at work on it.
    bool isReceiving() const { return !m_requestTaken; }
    // Answered, and only waiting for the client to close.
    bool isLingering() const { return m_lingering; }
    // Request bytes per second since the connection was accepted, those still waiting in
    // the socket included.
    double receiveRate(std::chrono::steady_clock::time_point now) const {
        const std::chrono::duration<double> age =
            std::max<std::chrono::steady_clock::duration>(now - m_acceptedAt, kReceiveGrace);
        return static_cast<double>(m_received + waitingBytes(m_socket)) / age.count();
    }

    void start() {
        // The header block has a short deadline of its own, so idle clients free their
        // place soon; the whole request then has the longer one.
        waitUntil(m_acceptedAt + std::min(m_state->limits.headerTimeout, m_state->limits.readTimeout));
        receive();
    }

    void closeNow() {
        asio::error_code ignored;
        m_timer.cancel();
        m_socket.close(ignored);
    }

    // Closes the connection to make room, telling a client still sending why.
    void makeRoom() {
        m_timer.cancel();
        if (m_lingering)
            closeNow();
        else
            turnAway(m_socket);
    }

private:
    void receive() {
        m_chunk.resize(MCPHTTPServer::receiveChunkSize);
        m_socket.async_read_some(asio::buffer(m_chunk), [self = shared_from_this()](
                                                            asio::error_code error, size_t count) {
            self->received(error, count);
        });
    }

    void received(asio::error_code error, size_t count) {
        const bool finished = error == asio::error::eof;
        if (error && !finished) {
            closeNow();
            return;
        }
        m_buffer.append(m_chunk.data(), count);
        m_received += count;

        if (!m_head) {
            HTTPHeadParseOutcome outcome = parseHTTPRequestHead(m_buffer, m_state->limits.maxBodySize);
            if (outcome.status == HTTPParseStatus::Invalid || outcome.status == HTTPParseStatus::TooLarge) {
                respond(outcome.status == HTTPParseStatus::TooLarge ? kContentTooLarge : kBadRequest);
                return;
            }
            if (outcome.status == HTTPParseStatus::Complete) {
                // Refusals go out before any body byte is awaited or kept.
                if (const auto status = MCPHTTPServer::refusal(outcome.head.request, m_state->token)) {
                    respond(*status);
                    return;
                }
                m_head = std::move(outcome.head);
                m_buffer.reserve(m_head->bodyOffset + m_head->contentLength);
                // The body has a deadline of its own, so a client that trickles it in
                // holds its place no longer than one that trickles its headers.
                waitUntil(std::min(std::chrono::steady_clock::now() + m_state->limits.bodyTimeout,
                                   m_acceptedAt + m_state->limits.readTimeout));
            }
        }
        if (m_head && m_buffer.size() - m_head->bodyOffset >= m_head->contentLength) {
            handleRequest();
            return;
        }
        if (finished) {
            respond(kBadRequest);
            return;
        }
        receive();
    }

    void handleRequest() {
        m_requestTaken = true;
        m_timer.cancel();
        JSONValue message;
        try {
            message = JSONValue::parse(std::string_view(m_buffer).substr(m_head->bodyOffset, m_head->contentLength));
        } catch (const JsonParseError&) {
            respond(kBadRequest);
            return;
        }
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        if (auto token = progressTokenOf(message)) {
            m_progressToken = std::move(*token);
            scheduleProgress();
        }
        // The reply may come from any thread (tool calls finish on the main thread).
        m_state->core.handle(message, [self = shared_from_this()](std::optional<JSONValue> reply) {
            std::optional<std::string> body;
            std::string_view status = kAccepted;
            if (reply) {
                status = kOK;
                try {
                    body = reply->serialized();
                } catch (const JsonWriteError&) {
                    body.reset();
                }
            }
            self->m_state->postReply([self, status, body = std::move(body)] { self->answer(status, body); });
        });
    }

    void scheduleProgress() {
        m_timer.expires_after(m_state->limits.progressInterval);
        m_timer.async_wait([self = shared_from_this()](asio::error_code error) {
            if (error || self->m_answered || !self->m_socket.is_open())
                return;
            if (!self->m_streaming) {
                self->m_streaming = true;
                self->send(progressStreamHead());
            }
            ++self->m_progressSent;
            self->send(progressStreamChunk(
                progressNotification(*self->m_progressToken, self->m_progressSent).serialized()));
            self->scheduleProgress();
        });
    }

    // The reply goes out as a plain response, or as the last event of a stream that has
    // begun.
    void answer(std::string_view status, const std::optional<std::string>& body) {
        m_answered = true;
        if (!m_streaming) {
            respond(status, body);
            return;
        }
        m_timer.cancel();
        if (body)
            send(progressStreamChunk(*body));
        send(std::string(progressStreamEnd), true);
    }

    // Stream writes, one at a time in order; the last one ends the response.
    void send(std::string bytes, bool last = false) {
        m_outgoing.push_back({std::move(bytes), last});
        if (m_outgoing.size() == 1)
            writeNext();
    }

    void writeNext() {
        asio::async_write(m_socket, asio::buffer(m_outgoing.front().bytes),
                          [self = shared_from_this()](asio::error_code error, size_t) {
                              if (error) {
                                  self->closeNow();
                                  return;
                              }
                              const bool last = self->m_outgoing.front().last;
                              self->m_outgoing.pop_front();
                              if (last) {
                                  asio::error_code ignored;
                                  self->m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
                                  self->linger();
                              } else if (!self->m_outgoing.empty()) {
                                  self->writeNext();
                              }
                          });
    }

    // Writes the response, then half-closes and reads until the client closes, so that
    // unread request bytes never turn the close into a reset that loses the response.
    void respond(std::string_view status, const std::optional<std::string>& body = std::nullopt) {
        m_requestTaken = true;
        m_timer.cancel();
        m_response = httpResponse(status, body ? std::optional<std::string_view>(*body) : std::nullopt);
        asio::async_write(m_socket, asio::buffer(m_response),
                          [self = shared_from_this()](asio::error_code error, size_t) {
                              if (error) {
                                  self->closeNow();
                                  return;
                              }
                              asio::error_code ignored;
                              self->m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
                              self->linger();
                          });
    }

    void linger() {
        m_lingering = true;
        m_timer.expires_after(m_state->limits.lingerTimeout);
        m_timer.async_wait([self = shared_from_this()](asio::error_code error) {
            if (!error)
                self->closeNow();
        });
        m_chunk.resize(MCPHTTPServer::receiveChunkSize);
        drain();
    }

    void drain() {
        m_socket.async_read_some(asio::buffer(m_chunk), [self = shared_from_this()](asio::error_code error, size_t) {
            if (error) {
                self->closeNow();
                return;
            }
            self->drain();
        });
    }

    // Closes the connection when `deadline` passes before a request has been taken.
    void waitUntil(std::chrono::steady_clock::time_point deadline) {
        m_timer.expires_at(deadline);
        m_timer.async_wait([self = shared_from_this()](asio::error_code error) {
            if (!error && !self->m_requestTaken)
                self->closeNow();
        });
    }

    std::shared_ptr<MCPHTTPServer::State> m_state;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_timer;
    std::vector<char> m_chunk;
    std::string m_buffer;
    std::optional<HTTPRequestHead> m_head;
    std::string m_response;
    std::chrono::steady_clock::time_point m_acceptedAt;
    size_t m_received = 0;
    bool m_requestTaken = false;
    bool m_lingering = false;
    // A tool call that asked for progress: its token, whether its stream has begun, how
    // many notifications went out, and whether the reply has come.
    std::optional<JSONValue> m_progressToken;
    bool m_streaming = false;
    int m_progressSent = 0;
    bool m_answered = false;
    struct Outgoing {
        std::string bytes;
        bool last = false;
    };
    std::deque<Outgoing> m_outgoing;
};

}  // namespace

void MCPHTTPServer::State::accept(asio::ip::tcp::acceptor& acceptor) {
    acceptor.async_accept([self = shared_from_this(), &acceptor](asio::error_code error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor.is_open())
            return;
        if (error) {
            kMCPHTTPServerLog.warning("listener failed: {}", error.message());
            self->fail(error);
            return;
        }
        self->admit(std::move(socket));
        self->accept(acceptor);
    });
}

// At the cap, room is made by closing a connection that has its answer and only waits
// for its client to close, or else the one sending its request most slowly (the oldest of
// equals first, told so with a status), so that clients that trickle their requests, or
// a burst of connections that send nothing, cannot lock the agent out. A connection is
// measured over at least the grace, so one that sent its request at once outranks every
// silent one however young. A newcomer that finds every request in is turned away with
// a status.
void MCPHTTPServer::State::admit(asio::ip::tcp::socket socket) {
    std::erase_if(connections, [](const std::weak_ptr<Connection>& c) {
        const auto connection = c.lock();
        return !connection || !connection->isOpen();
    });
    if (connections.size() >= limits.maxConnections) {
        const auto now = std::chrono::steady_clock::now();
        auto leaving = connections.end();
        double leavingRate = std::numeric_limits<double>::infinity();
        for (auto c = connections.begin(); c != connections.end(); ++c) {
            const auto connection = c->lock();
            if (connection->isLingering()) {
                leaving = c;
                break;
            }
            if (!connection->isReceiving())
                continue;
            const double rate = connection->receiveRate(now);
            if (leaving == connections.end() || rate < leavingRate) {
                leaving = c;
                leavingRate = rate;
            }
        }
        if (leaving == connections.end()) {
            turnAway(socket);
            return;
        }
        leaving->lock()->makeRoom();
        connections.erase(leaving);
    }
    auto connection = std::make_shared<Connection>(shared_from_this(), std::move(socket));
    connections.push_back(connection);
    connection->start();
}

void MCPHTTPServer::State::closeAll() {
    onReady = nullptr;
    onFailure = nullptr;
    closeAcceptors();
    for (const auto& c : std::exchange(connections, {}))
        if (const auto connection = c.lock())
            connection->closeNow();
    work.reset();
}

MCPHTTPServer::MCPHTTPServer(MCPServerCore core, std::string token, Limits limits)
    : m_state(std::make_shared<State>(std::move(core), std::move(token), limits)) {}

MCPHTTPServer::~MCPHTTPServer() { stop(); }

void MCPHTTPServer::start(uint16_t port) {
    State& state = *m_state;
    state.onReady = onReady;
    state.onFailure = onFailure;

    // Make both sockets before the thread runs, so the listener is whole or absent.
    asio::ip::tcp::acceptor v4(state.io);
    v4.open(asio::ip::tcp::v4());  // throws: no listener can be made at all
    v4.set_option(asio::socket_base::reuse_address(true));

    std::error_code failure;
    asio::error_code error;
    v4.bind({asio::ip::address_v4::loopback(), port}, error);
    if (!error)
        v4.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        failure = error;
    } else {
        state.port = v4.local_endpoint().port();
        state.acceptors.push_back(std::move(v4));

        asio::ip::tcp::acceptor v6(state.io);
        v6.open(asio::ip::tcp::v6(), error);
        if (!error) {
            v6.set_option(asio::ip::v6_only(true));
            v6.set_option(asio::socket_base::reuse_address(true));
            v6.bind({asio::ip::address_v6::loopback(), state.port}, error);
            if (!error)
                v6.listen(asio::socket_base::max_listen_connections, error);
        }
        // A machine without IPv6 loopback serves IPv4 only; any other error fails the
        // whole listener, like a second copy holding the IPv6 port.
        if (!error)
            state.acceptors.push_back(std::move(v6));
        else if (error == asio::error::address_in_use || error == asio::error::access_denied)
            failure = error;
    }

    if (failure) {
        state.closeAcceptors();
        asio::post(state.io, [self = m_state, failure] { self->fail(failure); });
    } else {
        for (auto& acceptor : state.acceptors)
            state.accept(acceptor);
        asio::post(state.io, [self = m_state] {
            if (self->onReady)
                self->onReady();
        });
    }

    m_thread = std::thread([&io = state.io] {
        pthread_setname_np(pthread_self(), "Mirovan.MCP");
        io.run();
    });
}

void MCPHTTPServer::stop() {
    if (!m_thread.joinable()) {
        m_state->closeAcceptors();
        return;
    }
    {
        std::lock_guard lock(m_state->replyLock);
        m_state->stopped = true;
    }
    asio::post(m_state->io, [self = m_state] { self->closeAll(); });
    m_thread.join();
}

uint16_t MCPHTTPServer::port() const { return m_state->port; }

}  // namespace mirovan
