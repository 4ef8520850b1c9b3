#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirovan {

// The adb server could not be reached, refused a request, or broke off its answer.
class ADBServerSocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One connection to the adb server on 127.0.0.1:`port`, in the server's own protocol:
// requests carry a length of four hexadecimal digits, and the server answers each with
// OKAY or with FAIL and its reason. A connection ends with one phone service (after
// "host:transport:<serial>") or one host request. Blocking; every failure throws
// ADBServerSocketError.
class ADBServerSocket {
public:
    // Without a time-out the calls wait as long as the phone's command runs.
    explicit ADBServerSocket(uint16_t port, std::optional<std::chrono::seconds> timeout = std::nullopt);
    ~ADBServerSocket();
    ADBServerSocket(const ADBServerSocket&) = delete;
    ADBServerSocket& operator=(const ADBServerSocket&) = delete;

    // Sends the request and reads the server's OKAY.
    void request(std::string_view request);
    // Reads one more OKAY (host requests that answer once accepted and again when done).
    void readOkay();
    // Text after its length in four hexadecimal digits.
    std::string readLengthPrefixed();
    void readExactly(void* into, size_t count);
    // Everything until the server closes the connection; more than `limit` bytes is
    // refused with ADBServerSocketError as soon as it arrives.
    std::string readToEnd(size_t limit);
    void write(std::string_view bytes);

private:
    int m_descriptor;
};

}  // namespace mirovan
