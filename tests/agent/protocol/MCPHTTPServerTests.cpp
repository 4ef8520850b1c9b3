/*
 * Drives the HTTP server over real loopback connections and checks the answers, deadlines,
 * connection cap, progress streaming and shutdown. Most tests use a fixture whose server has one
 * tool that replies at once and one whose replies are parked until the test releases them, which
 * lets a test keep calls open for as long as it needs. Tests that need other limits start the
 * server again, which also changes the port, before they connect. Deadlines and elapsed-time
 * bounds are kept far apart, so that a pass shows which limit took effect.
 */
#include "agent/protocol/MCPHTTPServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>

#include "agent/LoopbackClient.h"
#include "agent/protocol/MCPSchema.h"
#include "platform/ThreadsLeft.h"

namespace mirovan {
namespace {

using testing::threadIds;
using testing::threadsStartedSince;
using test::roundTrip;
using test::LoopbackClient;
using test::statusLine;

// Given to every server in this file and, by default, sent by the fixture's `post()`; the two must
// agree or requests end in 401.
constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Owns the server and the state its tool callback shares with the test. `heldReplies` is touched
// under `heldLock` and `heldChanged` signals its growth; `toolCalls` is atomic, so it needs no
// lock.
struct ServerFixture : ::testing::Test {
    std::atomic<int> toolCalls{0};
    std::mutex heldLock;
    std::condition_variable heldChanged;
    std::vector<MCPToolReply> heldReplies;  // tool calls of "slow", answered when the test says
    // Declared after the lock and the parked replies because members are destroyed in reverse
    // order: the server goes first, while what its callback uses is still there.
    std::unique_ptr<MCPHTTPServer> server;
    uint16_t port = 0;

    void SetUp() override {
        MCPHTTPServer::Limits limits;
        // Short, so that the test with a silent client ends soon. Tests that call `startServer()`
        // with fresh limits do not inherit this value.
        limits.readTimeout = std::chrono::milliseconds(500);
        startServer(limits);
    }

    // Replaces any server already running, so a test can call it again with its own limits. `port`
    // then belongs to the new server, and clients must be created afterwards.
    void startServer(MCPHTTPServer::Limits limits) {
        server.reset();
        MCPServerCore core;
        core.name = "mirovan";
        core.version = "1.0";
        core.tools = {{"status", "State.", objectSchema({})}, {"slow", "Waits.", objectSchema({})}};
        core.call = [this](std::string name, JSONValue, MCPToolReply reply) {
            ++toolCalls;
            // Parks the reply and returns without calling it, so the request stays open until a
            // test answers it from `heldReplies`.
            if (name == "slow") {
                std::lock_guard lock(heldLock);
                heldReplies.push_back(std::move(reply));
                heldChanged.notify_all();
                return;
            }
            reply(MCPToolResult::text("fine"));
        };
        server = std::make_unique<MCPHTTPServer>(std::move(core), std::string(kToken), limits);
        std::promise<void> ready;
        server->onReady = [&] { ready.set_value(); };
        server->start(0);
        // `port()` is read only after the ready signal, as port 0 leaves the choice to the system.
        // The wait also keeps the local promise alive while the callback may still set it.
        ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
        port = server->port();
    }

    // Returns false if fewer than `count` calls are parked after ten seconds. The predicate looks
    // at the vector itself, so calls parked before the wait began count too. Nothing removes
    // entries, so the count runs from the start of the test.
    bool waitForHeldCalls(size_t count) {
        std::unique_lock lock(heldLock);
        return heldChanged.wait_for(lock, std::chrono::seconds(10), [&] { return heldReplies.size() >= count; });
    }

    // Builds a complete request whose length matches its body. `extraHeaders` must end each of its
    // lines with CRLF, as it is pasted in unchanged; an empty `authorization` leaves that header
    // out altogether.
    static std::string post(std::string_view body, std::string_view extraHeaders = "",
                            std::string authorization = "Bearer " + std::string(kToken)) {
        std::string request = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!authorization.empty())
            request += "Authorization: " + std::string(authorization) + "\r\n";
        request += std::string(extraHeaders);
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
        return request;
    }
};

TEST_F(ServerFixture, AnswersARequestWithTheCoresReply) {
    const std::string response = roundTrip(port, post(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"status"}})"));
    // Object keys come out in alphabetical order, whatever order they were set in, so the whole
    // response can be compared byte for byte.
    const std::string body = R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"fine","type":"text"}],"isError":false}})";
    EXPECT_EQ(response, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\nContent-Type: application/json\r\n\r\n" + body);
}

// The events of a chunked event-stream body, each event's data as JSON.
std::vector<JSONValue> streamedEvents(const std::string& response) {
    std::vector<JSONValue> events;
    // Steps over the head. The response must hold a finished chunked body, because the loop below
    // ends only at the chunk of size zero; the caller checks the ending first.
    size_t at = response.find("\r\n\r\n") + 4;
    std::string body;
    for (;;) {
        const size_t lineEnd = response.find("\r\n", at);
        // Chunk sizes are hexadecimal: a size line of `1a` announces 26 bytes, and the next size
        // line starts after those bytes and their closing CRLF.
        const size_t size = std::stoul(response.substr(at, lineEnd - at), nullptr, 16);
        if (size == 0)
            break;
        body += response.substr(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
    // Searches the joined body, not single chunks, so an event split over two chunks is still read
    // whole. The 6 is the length of the `data: ` prefix, and the event's text runs to the end of
    // that line.
    for (size_t data = body.find("data: "); data != std::string::npos; data = body.find("data: ", data + 1))
        events.push_back(JSONValue::parse(body.substr(data + 6, body.find('\n', data) - data - 6)));
    return events;
}

TEST_F(ServerFixture, ALongCallThatAsksForProgressStreamsNotificationsThenItsReply) {
    MCPHTTPServer::Limits limits;
    limits.progressInterval = std::chrono::milliseconds(20);
    startServer(limits);
    // Both clients call the same parked tool, but only the first sends a progress token, so any
    // difference in their answers comes from that token.
    LoopbackClient asking(port), silent(port);
    ASSERT_TRUE(asking.send(post(
        R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"slow","_meta":{"progressToken":"job-7"}}})")));
    ASSERT_TRUE(silent.send(post(R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"slow"}})")));
    // Both calls must be parked before the replies are released below, or one of them would be
    // left without an answer.
    ASSERT_TRUE(waitForHeldCalls(2));

    // The replies are still held here, so what arrives can only be progress sent while the tool is
    // working.
    std::string streamed = asking.readUntil("notifications/progress", 3);
    EXPECT_EQ(streamed.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n", 0), 0u) << streamed;
    {
        std::lock_guard lock(heldLock);
        for (auto& reply : heldReplies)
            reply(MCPToolResult::text("done"));
    }
    streamed += asking.readAll();
    ASSERT_TRUE(streamed.ends_with("\r\n0\r\n\r\n")) << streamed;
    const std::vector<JSONValue> events = streamedEvents(streamed);
    ASSERT_GE(events.size(), 4u);
    // Stops one short because the last event is the reply. The first event must carry progress 1,
    // the second 2 and so on, without a gap or a repeat.
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_EQ(*events[i]["method"], JSONValue("notifications/progress"));
        EXPECT_EQ(*(*events[i]["params"])["progressToken"], JSONValue("job-7"));
        EXPECT_EQ(*(*events[i]["params"])["progress"], JSONValue(static_cast<int>(i + 1))) << "progress only grows";
    }
    EXPECT_EQ(*events.back()["id"], JSONValue(7));
    EXPECT_EQ(*(*(*events.back()["result"])["content"]).asArray()->front()["text"], JSONValue("done"));

    // A call that did not ask for progress gets its plain reply however long it took.
    const std::string plain = silent.readAll();
    EXPECT_EQ(statusLine(plain), "HTTP/1.1 200 OK");
    EXPECT_NE(plain.find("Content-Type: application/json"), std::string::npos);
    EXPECT_EQ(plain.find("notifications/progress"), std::string::npos);
}

TEST_F(ServerFixture, StatusForEachKindOfRequest) {
    // Without a token even a ping gets 401, and the scheme word may be in lower case. The 600
    // nested brackets are well-formed JSON, so their 400 comes from a limit on depth. A batch gets
    // 200 at this level: its refusal is a JSON-RPC error inside the body.
    const std::pair<std::string, std::string> cases[] = {
        {post(R"({"method":"notifications/initialized"})"), "HTTP/1.1 202 Accepted"},
        {post(R"({"method":"ping","id":1})", "", ""), "HTTP/1.1 401 Unauthorized"},
        {post(R"({"method":"ping","id":1})", "", "bearer " + std::string(kToken)), "HTTP/1.1 200 OK"},
        {post(R"({"method":"ping","id":1})", "Origin: http://evil.example\r\n"), "HTTP/1.1 403 Forbidden"},
        {post(R"({"method":"ping","id":1})", "Origin: http://localhost:5173\r\n"), "HTTP/1.1 200 OK"},
        {"GET /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kToken) + "\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"POST /other HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {post("{nope"), "HTTP/1.1 400 Bad Request"},
        {post(std::string(600, '[') + std::string(600, ']')), "HTTP/1.1 400 Bad Request"},
        {post(R"([{"method":"ping","id":1}])"), "HTTP/1.1 200 OK"},
    };
    for (const auto& [request, status] : cases)
        EXPECT_EQ(statusLine(roundTrip(port, request)), status) << request;
    EXPECT_EQ(roundTrip(port, post(R"({"method":"notifications/initialized"})")),
              "HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // None of these requests may reach a tool, neither the refused ones nor the pings.
    EXPECT_EQ(toolCalls, 0);
}

TEST_F(ServerFixture, RefusesBeforeReadingTheBody) {
    // The client announces a body and sends none: refusals and an oversized length are
    // answered from the head alone.
    const std::pair<std::string, std::string> cases[] = {
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1000\r\n\r\n", "HTTP/1.1 401 Unauthorized"},
        {"POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kToken) + "\r\nContent-Length: 8388609\r\n\r\n",
         "HTTP/1.1 413 Content Too Large"},
    };
    // The first head lacks a token; the second has one but announces a byte more than 8 MiB. If
    // the server waited for the body, it would drop the client at the 500 ms read deadline with no
    // status line to compare.
    for (const auto& [head, status] : cases) {
        LoopbackClient client(port);
        ASSERT_TRUE(client.send(head));
        EXPECT_EQ(statusLine(client.readAll()), status);
    }
}

TEST_F(ServerFixture, AnEarlyRefusalReachesAClientStillSending) {
    LoopbackClient client(port);
    // Four million bytes are under the size limit, so the answer is 401 for the missing token and
    // not 413. Closing a socket with unread input can reset the connection and destroy an answer
    // on its way, which is what reading on prevents.
    ASSERT_TRUE(client.send("POST /mcp HTTP/1.1\r\nContent-Length: 4000000\r\n\r\n"));
    client.send(std::string(4000000, 'x'));  // the server discards it while it lingers
    EXPECT_EQ(statusLine(client.readAll()), "HTTP/1.1 401 Unauthorized");
}

TEST_F(ServerFixture, ARequestInPiecesIsAnsweredOnceWhole) {
    // The padding makes a request of about 70200 bytes, sent as eight pieces, so the header cap
    // has to act on what has piled up over several reads and not on a single one.
    const std::string request = post(R"({"method":"ping","id":"p"})", "X-Pad: " + std::string(70000, 'a') + "\r\n");
    LoopbackClient client(port);
    for (size_t at = 0; at < request.size(); at += 9000) {
        ASSERT_TRUE(client.send(std::string_view(request).substr(at, 9000)));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string response = client.readAll();
    EXPECT_EQ(statusLine(response), "HTTP/1.1 400 Bad Request") << "a 70 KiB header block is over the cap";

    const std::string fine = post(R"({"method":"ping","id":"p"})");
    LoopbackClient second(port);
    // One byte per send means the blank line, too, can arrive spread over several reads and must
    // still be recognised.
    for (char c : fine)
        ASSERT_TRUE(second.send(std::string(1, c)));
    EXPECT_TRUE(second.readAll().ends_with(R"({"id":"p","jsonrpc":"2.0","result":{}})"));
}

TEST_F(ServerFixture, IncompleteOrSilentClientsAreEnded) {
    LoopbackClient closesEarly(port);
    closesEarly.send("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // Closes just the sending side, so the client can still read. Input that ends halfway through
    // a request gets a 400, while the silent client below gets no answer at all.
    closesEarly.finishSending();
    EXPECT_EQ(statusLine(closesEarly.readAll()), "HTTP/1.1 400 Bad Request");

    LoopbackClient silent(port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(silent.readAll(), "") << "dropped after the read time-out, without an answer";
    // Ten times the 500 ms read deadline, which leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ServerFixture, StoppingClosesTheListener) {
    // The port number was stored when the server started, so the client below can still try it
    // after the stop.
    server->stop();
    LoopbackClient client(port);
    EXPECT_FALSE(client.connected());
}

TEST_F(ServerFixture, HeadersHaveAShorterDeadlineThanTheWholeRequest) {
    MCPHTTPServer::Limits limits;
    limits.headerTimeout = std::chrono::milliseconds(200);
    limits.readTimeout = std::chrono::seconds(8);
    startServer(limits);
    const std::string request = post(R"({"method":"ping","id":1})");
    // Points just past the blank line, so the head and the body can be sent at different times.
    const size_t headEnd = request.find("\r\n\r\n") + 4;
    // Connected before the silent client, so its own 200 ms header deadline has passed by the time
    // the silent one is dropped.
    LoopbackClient withHead(port);
    ASSERT_TRUE(withHead.send(request.substr(0, headEnd)));

    // The silent client is dropped at its header deadline, long before the read deadline;
    // by then the other one is past its own header deadline and must still be served.
    LoopbackClient silent(port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(silent.readAll(), "");
    // The bound lies between the 200 ms header deadline and the 8 s read deadline, so a drop at
    // the wrong one would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    ASSERT_TRUE(withHead.send(request.substr(headEnd)));
    EXPECT_EQ(statusLine(withHead.readAll()), "HTTP/1.1 200 OK");
}

TEST_F(ServerFixture, ClientsThatNeverFinishTheirHeadersCannotLockTheAgentOut) {
    MCPHTTPServer::Limits limits;
    // Both deadlines are far longer than the test, so no connection frees its place by timing out;
    // only the cap can make room.
    limits.headerTimeout = std::chrono::seconds(30);
    limits.readTimeout = std::chrono::seconds(30);
    startServer(limits);
    std::vector<std::unique_ptr<LoopbackClient>> stuck;
    // Relies on the default cap being lower than the number of connections made here. The shutdown
    // test below in turn needs 64 clients to fit under that same cap, so a changed default can
    // affect both.
    for (int i = 0; i < 80; ++i) {
        stuck.push_back(std::make_unique<LoopbackClient>(port));
        ASSERT_TRUE(stuck.back()->send("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(statusLine(roundTrip(port, post(R"({"method":"ping","id":1})"))), "HTTP/1.1 200 OK");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The oldest of the stuck ones made room, and was told so.
    EXPECT_EQ(statusLine(stuck.front()->readAll()), "HTTP/1.1 503 Service Unavailable");
}

// Clients with the token that send their bodies a byte at a time: the cap makes room by
// closing the slowest, and each is dropped at its body deadline.
TEST_F(ServerFixture, ClientsThatTrickleTheirBodiesCannotLockTheAgentOut) {
    MCPHTTPServer::Limits limits;
    limits.headerTimeout = std::chrono::seconds(30);
    // The limit that matters here: the heads arrive whole, so the header deadline is met, and the
    // read deadline of 30 s is too far off to explain a drop within the test.
    limits.bodyTimeout = std::chrono::seconds(1);
    limits.readTimeout = std::chrono::seconds(30);
    startServer(limits);
    const std::string request = post(R"({"method":"ping","id":1})");
    const size_t headEnd = request.find("\r\n\r\n") + 4;
    std::vector<std::unique_ptr<LoopbackClient>> tricklers;
    for (int i = 0; i < 70; ++i) {
        tricklers.push_back(std::make_unique<LoopbackClient>(port));
        ASSERT_TRUE(tricklers.back()->send(request.substr(0, headEnd)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Sends three of the body's 24 bytes to each client, so the requests move forward but stay
    // unfinished. The results are not checked, since some of these clients may already have been
    // closed to make room.
    for (size_t at = headEnd; at < headEnd + 3; ++at)
        for (auto& client : tricklers)
            client->send(request.substr(at, 1));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(statusLine(roundTrip(port, post(R"({"method":"ping","id":2})"))), "HTTP/1.1 200 OK");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Those that made room were told so; the rest are dropped at their deadline.
    for (auto& client : tricklers) {
        // An empty answer means the body deadline ended the connection; a 503 means it was closed
        // for a newcomer.
        const std::string answer = client->readAll();
        EXPECT_TRUE(answer.empty() || statusLine(answer) == "HTTP/1.1 503 Service Unavailable") << answer;
    }
    // Trickled bytes must not renew the one-second deadline for good: all 70 clients have to be
    // finished within three seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// A burst of connections that send nothing, each arriving while a client sends its
// request (its head, then its body, as a real client writes them): the silent ones make
// room for one another, oldest first, each told so, and every real request is served.
TEST_F(ServerFixture, ABurstOfSilentConnectionsLeavesTheAgentToClientsThatSendAtOnce) {
    MCPHTTPServer::Limits limits;
    // Smaller than one round's 24 silent connections, so every round overflows the cap while the
    // real client's body is still to come.
    limits.maxConnections = 16;
    limits.headerTimeout = std::chrono::seconds(30);
    limits.readTimeout = std::chrono::seconds(30);
    startServer(limits);
    const std::string request = post(R"({"method":"ping","id":1})");
    const size_t headEnd = request.find("\r\n\r\n") + 4;
    std::vector<std::unique_ptr<LoopbackClient>> burst;
    for (int round = 0; round < 8; ++round) {
        // Connects before its round's burst, so it is older than those silent ones. Evicting
        // purely by age would close it first; having sent its head is what keeps it in.
        LoopbackClient real(port);
        ASSERT_TRUE(real.send(request.substr(0, headEnd)));
        for (int i = 0; i < 24; ++i)
            burst.push_back(std::make_unique<LoopbackClient>(port));
        // Time for the listener to take in the burst before the body comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(real.send(request.substr(headEnd)));
        EXPECT_EQ(statusLine(real.readAll()), "HTTP/1.1 200 OK") << "round " << round;
    }
    // The eight rounds make 192 silent connections. The first 176 must have been closed; the last
    // 16 are left out because they may still hold places, and reading from them would wait.
    for (size_t i = 0; i + limits.maxConnections < burst.size(); ++i)
        EXPECT_EQ(statusLine(burst[i]->readAll()), "HTTP/1.1 503 Service Unavailable") << i;
}

TEST_F(ServerFixture, AFullServerTurnsNewcomersAwayWhenEveryRequestIsIn) {
    MCPHTTPServer::Limits limits;
    limits.maxConnections = 3;
    startServer(limits);
    std::vector<std::unique_ptr<LoopbackClient>> busy;
    for (int i = 0; i < 3; ++i) {
        busy.push_back(std::make_unique<LoopbackClient>(port));
        ASSERT_TRUE(busy.back()->send(post(R"({"method":"tools/call","id":1,"params":{"name":"slow"}})")));
    }
    // Once all three calls are parked, the server has read three whole requests, so no unfinished
    // connection is left to close in favour of a newcomer.
    ASSERT_TRUE(waitForHeldCalls(3));
    EXPECT_EQ(statusLine(roundTrip(port, post(R"({"method":"ping","id":1})"))), "HTTP/1.1 503 Service Unavailable");
    {
        std::lock_guard lock(heldLock);
        for (auto& reply : heldReplies)
            reply(MCPToolResult::text("done"));
    }
    // The calls in progress must get their replies: the newcomer was turned away at no cost to
    // them.
    for (auto& client : busy)
        EXPECT_EQ(statusLine(client->readAll()), "HTTP/1.1 200 OK");
}

TEST_F(ServerFixture, StoppingWithConnectionsOpenLeavesNoThreadBehind) {
    // Ends the fixture's own server before the snapshot. Otherwise its threads would count as old
    // ones, and their numbers would blur the comparison.
    server.reset();
    const std::set<int> threadsBefore = threadIds();
    MCPHTTPServer::Limits limits;
    startServer(limits);
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < 64; ++i) {
        clients.push_back(std::make_unique<LoopbackClient>(port));
        // Even-numbered clients make complete tool calls, 32 in all, and the others stop inside
        // their headers, so the stop meets both kinds of open connection.
        if (i % 2 == 0)
            ASSERT_TRUE(clients.back()->send(post(R"({"method":"tools/call","id":1,"params":{"name":"slow"}})")));
        else
            ASSERT_TRUE(clients.back()->send("POST /mcp HTTP/1.1\r\n"));
    }
    ASSERT_TRUE(waitForHeldCalls(32));
    // Destroying the server must finish all its threads before it returns, as the thread list is
    // read straight afterwards.
    server.reset();
    EXPECT_EQ(threadsStartedSince(threadsBefore), std::set<int>());
    for (auto& client : clients)
        EXPECT_EQ(client->readAll(), "");
    // Tool calls that finish after the stop are dropped.
    std::lock_guard lock(heldLock);
    // The parked replies outlive the server they came from, so calling one must not touch anything
    // that was destroyed with it.
    for (auto& reply : heldReplies)
        reply(MCPToolResult::text("late"));
}

TEST(MCPHTTPServer, APortInUseIsReportedAsAFailure) {
    // SO_REUSEADDR must not let a second listener share the port.
    auto makeServer = [] { return std::make_unique<MCPHTTPServer>(MCPServerCore{}, std::string(kToken)); };
    auto first = makeServer();
    std::promise<void> ready;
    first->onReady = [&] { ready.set_value(); };
    first->start(0);
    // The first server must be listening before its port is handed to the second, or there would
    // be nothing to clash with.
    ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);

    auto second = makeServer();
    std::promise<std::error_code> failed;
    second->onFailure = [&](std::error_code error) { failed.set_value(error); };
    second->start(first->port());
    // Taking the future after the start loses nothing: a value set earlier waits in the promise's
    // shared state.
    auto future = failed.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(future.get(), std::errc::address_in_use);
}

TEST(ConstantTimeEquals, ComparesWholeTexts) {
    // Texts of different length are unequal even when one begins with the other, and two empty
    // texts are equal.
    EXPECT_TRUE(constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(constantTimeEquals("abc", "abd"));
    EXPECT_FALSE(constantTimeEquals("abc", "ab"));
    EXPECT_TRUE(constantTimeEquals("", ""));
}

}  // namespace
}  // namespace mirovan
