#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace mirovan {

using Bytes = std::vector<uint8_t>;

class TCPSocketError : public std::runtime_error {
public:
    enum class Kind { creationFailed, connectionFailed, readFailed, writeFailed, connectionTimedOut, connectionClosed };

    TCPSocketError(Kind kind, int error = 0);
    Kind kind() const { return m_kind; }
    int errorNumber() const { return m_errno; }
    static std::string description(Kind kind, int error);

private:
    Kind m_kind;
    int m_errno;
};

// Connects `descriptor`, a new TCP socket, to 127.0.0.1:`port` with Nagle's delay off;
// false, with errno set, when it cannot.
bool connectToLoopback(int descriptor, uint16_t port);

// A blocking TCP client to 127.0.0.1 for the sockets of a scrcpy session. One reader and
// any number of writers at a time; close() may come from any thread and wakes a blocked
// reader. The descriptor itself is released only once no call is using it, so a read
// racing with close() can never reach a descriptor number that was handed out again.
class TCPSocket {
public:
    ~TCPSocket();
    TCPSocket(const TCPSocket&) = delete;
    TCPSocket& operator=(const TCPSocket&) = delete;

    // One connection attempt.
    static std::shared_ptr<TCPSocket> open(uint16_t port);
    // Up to `attempts` attempts, 100 ms apart; the last attempt's error.
    static std::shared_ptr<TCPSocket> connect(uint16_t port, int attempts);

    Bytes readExactly(size_t count);
    // Fills `into` with the next `count` bytes.
    void readExactly(uint8_t* into, size_t count);
    // Whatever has arrived, at least one byte and at most `most` (more than 0); waits
    // while nothing has.
    size_t readSome(uint8_t* into, size_t most);
    void write(const Bytes& bytes);
    void close();

private:
    explicit TCPSocket(int descriptor) : m_descriptor(descriptor) {}
    // Marks the descriptor in use; false once the socket is closed.
    bool enter();
    void leave();

    const int m_descriptor;
    std::mutex m_writeLock;
    std::mutex m_stateLock;
    bool m_isClosed = false;
    bool m_descriptorReleased = false;
    int m_users = 0;
};

}  // namespace mirovan
