#pragma once

#include <cstdint>
#include <string>

#include "device/android/ADBClient.h"

namespace mirovan::testing {

// The real adb server on a private port, so tests never touch a user's server on 5037.
// Started on construction, killed on destruction.
class PrivateADBServer {
public:
    PrivateADBServer();
    // On a port of the caller's choosing: the standard 5037 only in a network namespace of
    // the test's own, where no user's server can be.
    explicit PrivateADBServer(uint16_t port);
    ~PrivateADBServer();

    uint16_t port() const { return m_port; }
    const ADBClient& client() const { return m_client; }
    // "adb connect" to a fake device; waits until it is listed as a ready device.
    bool connect(const std::string& serial);

    // An adb client for `port` with this process's environment.
    static ADBClient clientFor(uint16_t port);

private:
    uint16_t m_port;
    ADBClient m_client;
};

}  // namespace mirovan::testing
