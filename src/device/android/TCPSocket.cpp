/*
 * Opens loopback connections and moves bytes over them with blocking calls. Each recv() or send()
 * is bracketed by enter() and leave(), which count the calls using the descriptor under the state
 * lock. close() marks the socket closed and shuts it down, and whichever of close() and the last
 * leave() finds no users releases the descriptor.
 */
#include "device/android/TCPSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

namespace mirovan {

TCPSocketError::TCPSocketError(Kind kind, int error)
    : std::runtime_error(description(kind, error)), m_kind(kind), m_errno(error) {}

std::string TCPSocketError::description(Kind kind, int error) {
    switch (kind) {
    case Kind::creationFailed: return fmt::format("Could not create a network socket ({}).", error);
    case Kind::connectionFailed:
        return fmt::format("Can't reach the phone ({}). Unplug it, plug it back in and try again.", error);
    case Kind::readFailed: return fmt::format("The video connection failed while reading ({}).", error);
    case Kind::writeFailed: return fmt::format("The control connection failed while writing ({}).", error);
    case Kind::connectionTimedOut: return "The phone didn't answer in time. Unlock it and try again.";
    case Kind::connectionClosed: return "The Android device closed the connection.";
    }
    return {};
}

bool connectToLoopback(int descriptor, uint16_t port) {
    // The result of setting this option is ignored, since failing to set it costs only latency.
    const int one = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int result;
    do {
        result = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

std::shared_ptr<TCPSocket> TCPSocket::open(uint16_t port) {
    // SOCK_CLOEXEC keeps programs started by this process from inheriting the descriptor.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw TCPSocketError(TCPSocketError::Kind::creationFailed, errno);
    if (!connectToLoopback(fd, port)) {
        // Saved first, because ::close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw TCPSocketError(TCPSocketError::Kind::connectionFailed, error);
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<TCPSocket>(new TCPSocket(fd));
}

std::shared_ptr<TCPSocket> TCPSocket::connect(uint16_t port, int attempts) {
    if (attempts <= 0)
        throw TCPSocketError(TCPSocketError::Kind::connectionTimedOut);
    for (int attempt = 1;; ++attempt) {
        try {
            return open(port);
        } catch (const TCPSocketError&) {
            // With 3 attempts, the first two failures each lead to a sleep and the third is
            // rethrown. Every TCPSocketError is retried, whatever its kind.
            if (attempt >= attempts)
                throw;
        }
        // Blocks the calling thread, so `attempts` also sets how long a caller may be held up.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TCPSocket::~TCPSocket() {
    close();
}

// Each true result must be paired with exactly one leave(); after false, leave() must not be
// called.
bool TCPSocket::enter() {
    std::lock_guard lock(m_stateLock);
    if (m_isClosed)
        return false;
    ++m_users;
    return true;
}

// The last user out releases the descriptor when close() came while calls were still running.
// Until then its number cannot be reused by another open.
void TCPSocket::leave() {
    std::lock_guard lock(m_stateLock);
    if (--m_users == 0 && m_isClosed && !m_descriptorReleased) {
        m_descriptorReleased = true;
        ::close(m_descriptor);
    }
}

Bytes TCPSocket::readExactly(size_t count) {
    Bytes buffer(count);
    readExactly(buffer.data(), count);
    return buffer;
}

void TCPSocket::readExactly(uint8_t* into, size_t count) {
    // A count of 0 returns at once without touching the socket. If readSome throws midway, the
    // bytes already stored in `into` stay there.
    for (size_t filled = 0; filled < count;)
        filled += readSome(into + filled, count - filled);
}

size_t TCPSocket::readSome(uint8_t* into, size_t most) {
    for (;;) {
        if (!enter())
            throw TCPSocketError(TCPSocketError::Kind::connectionClosed);
        const ssize_t received = ::recv(m_descriptor, into, most, 0);
        // Copied before leave(), whose ::close() may change errno.
        const int error = errno;
        leave();
        if (received > 0)
            return static_cast<size_t>(received);
        // Zero means the peer ended the stream or close() shut it down here. A `most` of 0 would
        // also give zero and be mistaken for that, hence the rule that it be positive.
        if (received == 0)
            throw TCPSocketError(TCPSocketError::Kind::connectionClosed);
        if (error != EINTR)
            throw TCPSocketError(TCPSocketError::Kind::readFailed, error);
    }
}

void TCPSocket::write(const Bytes& bytes) {
    // Held for the whole message, so parts of two messages cannot interleave when send() accepts
    // only some of the bytes. It is separate from the state lock, so close() can still get in
    // while a send is blocked.
    std::lock_guard writing(m_writeLock);
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (!enter())
            throw TCPSocketError(TCPSocketError::Kind::writeFailed, EBADF);
        // MSG_NOSIGNAL turns a broken connection into an EPIPE error instead of a SIGPIPE that
        // would end the process by default.
        const ssize_t result = ::send(m_descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        const int error = errno;
        leave();
        if (result < 0) {
            if (error == EINTR)
                continue;
            throw TCPSocketError(TCPSocketError::Kind::writeFailed, error);
        }
        sent += static_cast<size_t>(result);
    }
}

void TCPSocket::close() {
    std::lock_guard lock(m_stateLock);
    // Makes repeated calls harmless, including the destructor's call after an explicit close.
    if (m_isClosed)
        return;
    m_isClosed = true;
    // Shutting down wakes a reader blocked in recv(); the descriptor number stays ours
    // until that reader has left.
    ::shutdown(m_descriptor, SHUT_RDWR);
    // With calls still inside, the release is left to leave().
    if (m_users == 0) {
        m_descriptorReleased = true;
        ::close(m_descriptor);
    }
}

}  // namespace mirovan
