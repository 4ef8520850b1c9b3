// Agent server latency and throughput on loopback, against the protocol SDK's own
// example server in Node serving the same tool list.
//
// Both servers run as child processes; this process is the client. Every request opens
// a connection of its own, as agents do with our transport, and the latency is measured
// from connect() until the server has closed. Reported per server, request and number of
// concurrent clients: p50, p99 and requests per second.
//
// Usage: agent_server_bench [--seconds=3] [--clients=1,8] [--node-script=<path>]
// Needs node and the SDK installed by the agent tests (tests/agent/mcp-client). Not run
// by the test command; its figures come from a Release build.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "agent/server/MCPController.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/JSONValue.h"
#include "platform/qt/QtMainExecutor.h"

using namespace mirovan;
using BenchClock = std::chrono::steady_clock;

namespace {

// What both servers' read-only "status" tool answers.
constexpr std::string_view kStatusText = "No phone is connected. Nothing is being recorded.";

// Ignores its argument and returns the constant that runBenchmark also hands to the Node script,
// so the check before measuring can look for the same text in both answers.
Task<MCPToolResult> benchStatus(JSONValue) { co_return MCPToolResult::text(std::string(kStatusText)); }

// The server child: the real controller on the Qt main loop, the way the program runs it.
int serveOurs(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QtMainExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    MCPController controller({main, settings, secrets, {}, {}, "1.0", 0});
    // Set before start(), so that no request can arrive while the tool is still without its
    // handler.
    controller.tools().setHandler("status", benchStatus);
    controller.start();

    // The port is known only once the event loop has run for a while, so a timer asks for it every
    // 5 ms instead of reading it right after start().
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (const auto port = controller.boundPort()) {
            poll.stop();
            // std::endl matters here: stdout is a pipe and therefore fully buffered, and without
            // the flush the parent would wait in readWords() for a line that stays in this
            // process.
            std::cout << "PORT " << *port << " TOKEN " << controller.token() << std::endl;
        } else if (controller.failure.get()) {
            std::cerr << "agent server failed: " << *controller.failure.get() << std::endl;
            // Leaving the loop ends the process, which closes the pipe; the parent then gets end
            // of file and reports that the child exited before it was ready. The reason itself
            // reaches the terminal through stderr, which is not redirected.
            app.exit(1);
        }
    });
    poll.start(5);
    return app.exec();
}

// Owns a child process and the read end of a pipe from its stdout. The process lives exactly as
// long as the object, so leaving the scope, also by an exception, stops the server.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;

    Child(std::vector<std::string> arguments) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe failed");
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            // execvp wants a null-terminated array of mutable pointers. They point into
            // `arguments`, which stays alive until the call replaces the process image.
            std::vector<char*> argv;
            for (auto& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            // Reached only if execvp failed, for instance because node is not on the PATH. _Exit
            // skips exit handlers and the flushing of stdio buffers, both of which are copies of
            // the parent's after fork.
            std::perror(argv[0]);
            std::_Exit(127);
        }
        ::close(pipeEnds[1]);
        // The parent has just closed its own copy of the write end; while it held one, a dead
        // child would never show as end of file and readWords() would block forever.
        out = ::fdopen(pipeEnds[0], "r");
    }
    ~Child() {
        // The guard matters after a failed fork: kill with pid -1 would signal every process this
        // user may signal. waitpid then blocks until the child is gone, so none is left as a
        // zombie.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (out)
            std::fclose(out);
    }
    // A copy would signal the same pid and close the same stream a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The first line the child prints, split at blanks.
    std::vector<std::string> readWords() {
        char line[512];
        if (!std::fgets(line, sizeof line, out))
            throw std::runtime_error("server child exited before it was ready");
        std::istringstream stream(line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back(word);
        return words;
    }
};

// Builds the full request text once per measurement, so formatting it is not part of the latency.
// "Connection: close" is essential, because roundTrip() finds the end of the response by the
// server's close and not by a length.
std::string httpRequest(uint16_t port, const std::string& token, const std::string& body) {
    return "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nAuthorization: Bearer " + token +
           "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n"
           "MCP-Protocol-Version: 2025-06-18\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One connection, one request, everything up to the server's close. Empty on failure.
std::string roundTrip(uint16_t port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Applies to each recv, not to the whole exchange: a server silent for 5 s makes recv return
    // -1, which ends the read loop with whatever has arrived by then.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole benchmark. A short send counts as failure too and leaves the response
    // empty.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[65536];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            response.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return response;
}

// Judges by the status line alone, which keeps the check cheap inside the measuring loop. An empty
// response from a failed connection does not match and so counts as a failure.
bool succeeded(const std::string& response) { return response.starts_with("HTTP/1.1 200"); }

// The JSON-RPC result of a whole response, for the checks before measuring.
JSONValue resultOf(const std::string& response) {
    const auto bodyStart = response.find("\r\n\r\n");
    if (!succeeded(response) || bodyStart == std::string::npos)
        throw std::runtime_error("request failed: " + response.substr(0, response.find("\r\n")));
    // The 4 skips the blank line's "\r\n\r\n". All that follows is parsed as one JSON text, so the
    // body must arrive as plain JSON and not as an event stream.
    const JSONValue reply = JSONValue::parse(std::string_view(response).substr(bodyStart + 4));
    const JSONValue* result = reply["result"];
    if (!result)
        throw std::runtime_error("no result in " + response);
    // Returned by value because `result` points into `reply`, which ends with this function.
    return *result;
}

// Latencies and rate cover successful requests only and stay 0 if there were none; failures are
// counted apart.
struct Figures {
    double p50Ms = 0, p99Ms = 0, requestsPerSecond = 0;
    size_t failures = 0;
};

// Each client thread sends its next request only after the previous connection has closed, so the
// rate follows from the latency: 8 clients at 2 ms each can reach at most about 4000 requests per
// second.
Figures measure(uint16_t port, const std::string& request, int clients, std::chrono::duration<double> length) {
    std::atomic<bool> measuring{false}, done{false};
    // One slot per client, sized before the threads start. Each thread writes only to its own, so
    // no lock is needed, and the slots are read only after join().
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<size_t> failures(static_cast<size_t>(clients), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            while (!done.load(std::memory_order_relaxed)) {
                const auto start = BenchClock::now();
                const bool ok = succeeded(roundTrip(port, request));
                const std::chrono::duration<double, std::milli> took = BenchClock::now() - start;
                // Asked after the round trip, so the finish decides: a request begun in the
                // warm-up but finished in the window counts, and one still running when the window
                // ends is dropped.
                if (!measuring.load(std::memory_order_relaxed))
                    continue;
                if (ok)
                    latencies[static_cast<size_t>(i)].push_back(took.count());
                else
                    ++failures[static_cast<size_t>(i)];
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm-up
    measuring = true;
    const auto start = BenchClock::now();
    std::this_thread::sleep_for(length);
    measuring = false;
    // The time really passed, as sleep_for may sleep longer than asked; dividing by the requested
    // length would overstate the rate.
    const std::chrono::duration<double> elapsed = BenchClock::now() - start;
    done = true;
    for (auto& thread : threads)
        thread.join();

    std::vector<double> all;
    Figures figures;
    for (int i = 0; i < clients; ++i) {
        all.insert(all.end(), latencies[static_cast<size_t>(i)].begin(), latencies[static_cast<size_t>(i)].end());
        figures.failures += failures[static_cast<size_t>(i)];
    }
    if (all.empty())
        return figures;
    std::sort(all.begin(), all.end());
    // Picks a measured value without interpolating: with 10 samples, q = 0.50 gives index 5, the
    // sixth smallest. The min keeps the index inside the vector; the early return above rules out
    // an empty one, where size() - 1 would wrap around.
    const auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<size_t>(q * all.size()))]; };
    figures.p50Ms = at(0.50);
    figures.p99Ms = at(0.99);
    figures.requestsPerSecond = static_cast<double>(all.size()) / elapsed.count();
    return figures;
}

std::string option(int argc, char** argv, std::string_view name, std::string fallback) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The '=' must follow the name directly, so a longer option with the same beginning does
        // not match, nor does the bare name without a value. The first match wins.
        if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
            return std::string(argument.substr(name.size() + 1));
    }
    return fallback;
}

int runBenchmark(int argc, char** argv) {
    // A value that does not start with a number makes stod throw, which main() prints as the
    // error.
    const double seconds = std::stod(option(argc, argv, "--seconds", "3"));
    std::vector<int> clientCounts;
    std::istringstream counts(option(argc, argv, "--clients", "1,8"));
    for (std::string count; std::getline(counts, count, ',');)
        clientCounts.push_back(std::stoi(count));
    const std::filesystem::path nodeScript =
        option(argc, argv, "--node-script", MIROVAN_AGENT_SERVER_NODE_SCRIPT);

    // Starts this same binary again; main() sees --serve and goes to serveOurs().
    Child ours({"/proc/self/exe", "--serve"});
    const auto ready = ours.readWords();
    if (ready.size() != 4 || ready[0] != "PORT")
        throw std::runtime_error("unexpected start line from our server");
    const auto ourPort = static_cast<uint16_t>(std::stoi(ready[1]));
    const std::string token = ready[3];

    const std::string listBody = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";
    const std::string callBody =
        R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"status","arguments":{}}})";

    // The reference serves exactly our tool list.
    const JSONValue ourTools = resultOf(roundTrip(ourPort, httpRequest(ourPort, token, listBody)));
    if (!ourTools["tools"] || !ourTools["tools"]->asArray())
        throw std::runtime_error("our tools/list result has no tool array");
    const std::filesystem::path toolsFile =
        std::filesystem::temp_directory_path() / ("agent-bench-tools-" + std::to_string(::getpid()) + ".json");
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before node starts.
    std::ofstream(toolsFile) << ourTools["tools"]->serialized();
    Child node({"node", nodeScript.string(), toolsFile.string(), std::string(kStatusText)});
    const auto nodeReady = node.readWords();
    // Only after the ready line, so the script must have read the tool list before it prints its
    // port.
    std::filesystem::remove(toolsFile);
    if (nodeReady.size() != 2 || nodeReady[0] != "PORT")
        throw std::runtime_error("unexpected start line from the Node server");
    const auto nodePort = static_cast<uint16_t>(std::stoi(nodeReady[1]));

    struct Server {
        const char* name;
        uint16_t port;
    };
    // The order is relied on below: rates[0] is ours and rates[1] the Node server's.
    const Server servers[] = {{"mirovan", ourPort}, {"node-sdk", nodePort}};
    // Both must give the same answers before their speed means anything.
    for (const Server& server : servers) {
        const JSONValue tools = resultOf(roundTrip(server.port, httpRequest(server.port, token, listBody)));
        const JSONValue call = resultOf(roundTrip(server.port, httpRequest(server.port, token, callBody)));
        if (tools.serialized() != ourTools.serialized() || call.serialized().find(kStatusText) == std::string::npos)
            throw std::runtime_error(std::string(server.name) + " answers differently: " + call.serialized());
    }
    std::printf("tools/list: %zu tools, %zu bytes of result\n", ourTools["tools"]->asArray()->size(),
                ourTools.serialized().size());

    std::printf("%-12s %-9s %7s %9s %9s %10s %8s\n", "request", "server", "clients", "p50 ms", "p99 ms", "req/s",
                "failed");
    for (const auto& [label, body] : {std::pair{"tools/list", listBody}, std::pair{"tools/call", callBody}})
        for (const int clients : clientCounts) {
            double rates[2] = {0, 0};
            // The servers are measured one after the other, so neither competes with load on the
            // other.
            for (size_t s = 0; s < 2; ++s) {
                const Server& server = servers[s];
                const Figures f = measure(server.port, httpRequest(server.port, token, body), clients,
                                          std::chrono::duration<double>(seconds));
                rates[s] = f.requestsPerSecond;
                std::printf("%-12s %-9s %7d %9.3f %9.3f %10.0f %8zu\n", label, server.name, clients, f.p50Ms, f.p99Ms,
                            f.requestsPerSecond, f.failures);
            }
            std::printf("%-12s %-9s %7d  throughput ratio mirovan / node-sdk: %.1fx\n", label, "", clients,
                        rates[1] > 0 ? rates[0] / rates[1] : 0.0);
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--serve")
        return serveOurs(argc, argv);
    // Catching here also guarantees that the stack is unwound, so the Child destructors stop both
    // servers when a check throws.
    try {
        return runBenchmark(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "agent_server_bench: %s\n", error.what());
        return 1;
    }
}
