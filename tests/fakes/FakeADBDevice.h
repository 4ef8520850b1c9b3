#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fakes/LoopbackListener.h"

namespace mirovan::testing {

class FakeADBConnection;
class FakePhoneShell;

// One stream of the adb transport, seen from the phone's side.
class FakeADBStream {
public:
    // Sends bytes to the host, one WRTE at a time as the host acknowledges them. False
    // once the stream is closed.
    bool write(const std::vector<uint8_t>& bytes);
    bool write(const std::string& text) { return write(std::vector<uint8_t>(text.begin(), text.end())); }
    // Exactly `count` bytes, or fewer when the host closed the stream first.
    std::vector<uint8_t> readExactly(size_t count);
    // Whatever arrives next; empty once the host closed the stream.
    std::vector<uint8_t> readSome();
    void close();
    bool isClosed();

private:
    friend class FakeADBConnection;
    FakeADBStream(FakeADBConnection& connection, uint32_t localID, uint32_t remoteID)
        : m_connection(connection), m_localID(localID), m_remoteID(remoteID) {}
    // Acknowledges the host's last write once the inbox is back within the window;
    // called with m_lock held.
    void acknowledgeWithinWindow();

    FakeADBConnection& m_connection;
    const uint32_t m_localID;
    const uint32_t m_remoteID;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<uint8_t> m_inbox;
    bool m_canWrite = true;
    bool m_owesAcknowledgement = false;
    bool m_closed = false;
};

// A phone's adb daemon on a loopback port, for the real adb server to reach with
// "adb connect 127.0.0.1:<port>". It speaks the adb transport (CNXN, OPEN, OKAY, WRTE,
// CLSE) without authentication, answers "shell:" commands from a table or runs them on a
// FakePhoneShell, accepts "sync:"
// pushes, and hands other services to a handler.
class FakeADBDevice {
public:
    FakeADBDevice();
    ~FakeADBDevice();

    uint16_t port() const { return m_listener.port(); }
    std::string serial() const { return "127.0.0.1:" + std::to_string(port()); }

    // Output of a plain shell command line; the default answers every command with
    // nothing except "getprop ro.build.characteristics" ("phone").
    std::function<std::string(const std::string& commandLine)> shellOutput;
    // Claims a shell command that keeps running (returns true and owns the stream until
    // it returns); runs on a thread of its own.
    std::function<bool(const std::string& commandLine, FakeADBStream& stream)> longRunningShell;
    // Another service ("localabstract:..."): gives the function that serves the stream
    // on a thread of its own, or nothing to refuse it.
    using StreamServer = std::function<void(FakeADBStream& stream)>;
    std::function<StreamServer(const std::string& service)> openService;

    // Set before the adb server connects: the phone then speaks shell protocol v2, which
    // carries the exit status and the end of standard input.
    bool shellProtocolV2 = false;
    // When set, every shell command line runs on this phone shell, with the host's
    // standard input and its exit status; `shellOutput` is then not asked. When the host
    // goes away, the command's input ends, as on a phone.
    FakePhoneShell* phone = nullptr;

    // Writes output of a long-running shell command as the host reads it (in shell
    // protocol v2 packets when the phone speaks it, where standard error is apart).
    bool writeShellOutput(FakeADBStream& stream, std::string_view text, bool standardError = false) const;

    std::vector<std::string> shellCommands() const;
    std::map<std::string, std::vector<uint8_t>> pushedFiles() const;

private:
    friend class FakeADBConnection;
    void serveShell(const std::string& commandLine, bool v2, FakeADBStream& stream);
    void runOnPhone(const std::string& commandLine, bool v2, FakeADBStream& stream);
    void serveSync(FakeADBStream& stream);

    LoopbackListener m_listener;
    std::thread m_acceptor;
    mutable std::mutex m_lock;
    std::vector<std::string> m_shellCommands;
    std::map<std::string, std::vector<uint8_t>> m_pushedFiles;
    std::vector<std::shared_ptr<FakeADBConnection>> m_connections;
};

}  // namespace mirovan::testing
