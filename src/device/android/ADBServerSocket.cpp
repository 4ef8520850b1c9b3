/*
 * Speaks the adb server's framing over one blocking loopback TCP connection, which the constructor
 * opens and the destructor closes. A request goes out through write() and its status comes back
 * through readOkay(), which on a refusal reads the reason with readLengthPrefixed(). What follows
 * an accepted request depends on its kind, so the caller picks the matching read. The calls share
 * one stream position: an answer left unread would be taken for the next status.
 */
#include "device/android/ADBServerSocket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include "device/android/TCPSocket.h"
#include "model/phone/TextDecoding.h"

namespace mirovan {

namespace {

constexpr size_t kLengthDigits = 4;

// Accepts upper and lower case digits and gives nullopt on any other character. Four digits cannot
// exceed FFFF, so a length is at most 65535 and bounds the allocation in readLengthPrefixed().
std::optional<size_t> parseLength(const char (&digits)[kLengthDigits]) {
    size_t length = 0;
    for (char digit : digits) {
        int value;
        if (digit >= '0' && digit <= '9')
            value = digit - '0';
        else if (digit >= 'a' && digit <= 'f')
            value = digit - 'a' + 10;
        else if (digit >= 'A' && digit <= 'F')
            value = digit - 'A' + 10;
        else
            return std::nullopt;
        // For "001f" the total runs 0, 0, 1, then 1 * 16 + 15 = 31.
        length = length * 16 + static_cast<size_t>(value);
    }
    return length;
}

}  // namespace

ADBServerSocket::ADBServerSocket(uint16_t port, std::optional<std::chrono::seconds> timeout)
    : m_descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (m_descriptor < 0)
        throw ADBServerSocketError(fmt::format("Could not create a socket ({}).", errno));
    if (timeout) {
        // The limit holds for each socket call, not for a whole answer. When it runs out, recv or
        // send returns -1 and the loops below throw. Zero seconds means no limit to the socket.
        const timeval limit{static_cast<time_t>(timeout->count()), 0};
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    if (!connectToLoopback(m_descriptor, port)) {
        // Kept before close(), which may overwrite errno. The close is needed here because the
        // destructor does not run when a constructor throws.
        const int error = errno;
        ::close(m_descriptor);
        throw ADBServerSocketError(fmt::format("No adb server answers on port {} ({}).", port, error));
    }
}

ADBServerSocket::~ADBServerSocket() {
    ::close(m_descriptor);
}

void ADBServerSocket::request(std::string_view request) {
    if (request.size() > 0xFFFF)
        throw ADBServerSocketError("The adb request is too long.");
    // "host:version" has 12 bytes and is sent as "000chost:version". The check above keeps the
    // length within four digits.
    write(fmt::format("{:04x}{}", request.size(), request));
    readOkay();
}

void ADBServerSocket::readOkay() {
    char status[4];
    readExactly(status, sizeof status);
    if (std::memcmp(status, "OKAY", 4) == 0)
        return;
    if (std::memcmp(status, "FAIL", 4) == 0)
        throw ADBServerSocketError(repairedUTF8(readLengthPrefixed()));
    throw ADBServerSocketError("The adb server sent no status.");
}

std::string ADBServerSocket::readLengthPrefixed() {
    char digits[kLengthDigits];
    readExactly(digits, sizeof digits);
    const auto length = parseLength(digits);
    if (!length)
        throw ADBServerSocketError("The adb server sent no length.");
    std::string text(*length, '\0');
    // A length of "0000" asks for no bytes, so nothing is received and the text is empty.
    readExactly(text.data(), text.size());
    return text;
}

void ADBServerSocket::readExactly(void* into, size_t count) {
    auto* bytes = static_cast<char*>(into);
    size_t filled = 0;
    while (filled < count) {
        const ssize_t received = ::recv(m_descriptor, bytes + filled, count - filled, 0);
        // A signal interrupted the wait before any data came, so the same read is repeated.
        if (received < 0 && errno == EINTR)
            continue;
        if (received == 0)
            throw ADBServerSocketError("The adb server closed the connection.");
        if (received < 0)
            throw ADBServerSocketError(fmt::format("Reading from the adb server failed ({}).", errno));
        filled += static_cast<size_t>(received);
    }
}

std::string ADBServerSocket::readToEnd(size_t limit) {
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t received = ::recv(m_descriptor, buffer, sizeof buffer, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received == 0)
            return text;
        if (received < 0)
            throw ADBServerSocketError(fmt::format("Reading from the adb server failed ({}).", errno));
        // The text never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, 2 more fit and 3 are refused.
        if (static_cast<size_t>(received) > limit - text.size())
            throw ADBServerSocketError(
                fmt::format("The phone's command wrote more than {} bytes, which is more than can be kept.", limit));
        text.append(buffer, static_cast<size_t>(received));
    }
}

void ADBServerSocket::write(std::string_view bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error to throw, where SIGPIPE
        // would by default end the program. send may take only part of the bytes, hence the loop.
        const ssize_t result = ::send(m_descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            throw ADBServerSocketError(fmt::format("Writing to the adb server failed ({}).", errno));
        sent += static_cast<size_t>(result);
    }
}

}  // namespace mirovan
