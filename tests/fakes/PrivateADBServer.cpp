/*
 * Starts, queries and kills an adb server by running the adb executable with an environment that
 * names a private port. clientFor() builds that environment, and the constructors, connect() and
 * the destructor use the same client, so each command reaches the same server.
 */
#include "fakes/PrivateADBServer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "fakes/LoopbackListener.h"

extern char** environ;

namespace mirovan::testing {

ADBClient PrivateADBServer::clientFor(uint16_t port) {
    ADBClient client;
    const auto executable = ADBClient::locateExecutable();
    if (!executable)
        throw std::runtime_error("adb is not installed");
    client.executable = *executable;
    // Copies the whole environment first, so that the port set below replaces any value the user
    // has exported. Entries without an equals sign are skipped.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            client.environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    client.environment["ANDROID_ADB_SERVER_PORT"] = std::to_string(port);
    client.environment["ADB_LIBUSB"] = "0";
    return client;
}

namespace {
// A port found free can still be taken before adb listens on it, by another process's
// outgoing connection (both come from the same range of ports): try a few.
constexpr int kPortAttempts = 5;
}  // namespace

// Each attempt takes a new port and a new client, since the port is part of the client's
// environment. The fifth failure is passed on to the caller.
PrivateADBServer::PrivateADBServer() : m_port(0) {
    for (int attempt = 1;; ++attempt) {
        m_port = unusedPort();
        m_client = clientFor(m_port);
        try {
            m_client.startServer();
            return;
        } catch (const std::exception&) {
            if (attempt == kPortAttempts)
                throw;
        }
    }
}

// m_client is built from m_port, which relies on m_port being declared first in the class.
PrivateADBServer::PrivateADBServer(uint16_t port) : m_port(port), m_client(clientFor(m_port)) {
    m_client.startServer();
}

PrivateADBServer::~PrivateADBServer() {
    m_client.runner.runBlocking(m_client.executable, {"kill-server"}, m_client.environment);
}

// The connect command's own result is not looked at; the device list decides. It is polled up to
// 100 times with 50 ms between, so about five seconds plus the time adb takes.
bool PrivateADBServer::connect(const std::string& serial) {
    m_client.runner.runBlocking(m_client.executable, {"connect", serial}, m_client.environment);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const auto& device : ADBClient::parseDeviceList(
                 m_client.runner.runBlocking(m_client.executable, {"devices"}, m_client.environment).standardOutput))
            if (device.serial == serial && device.state == AndroidDevice::State::device)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace mirovan::testing
