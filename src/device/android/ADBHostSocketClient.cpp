#include "device/android/ADBHostSocketClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include "model/phone/TextDecoding.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// The length field has four hexadecimal digits, so no valid reply is longer than this;
// whatever a server sends beyond it is not read.
constexpr size_t maxReplyLength = 8 + 0xFFFF;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::optional<std::string> queryADBHost(std::string_view request, uint16_t port) {
    if (request.size() > 0xFFFF)
        return std::nullopt;
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return std::nullopt;
    const timeval oneSecond{1, 0};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &oneSecond, sizeof oneSecond);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &oneSecond, sizeof oneSecond);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;

    const std::string message = fmt::format("{:04x}{}", request.size(), request);
    if (::send(socket.get(), message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size()))
        return std::nullopt;

    std::string reply;
    char buffer[4096];
    while (reply.size() < maxReplyLength) {
        const ssize_t received =
            ::recv(socket.get(), buffer, std::min(sizeof buffer, maxReplyLength - reply.size()), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            break;
        reply.append(buffer, static_cast<size_t>(received));
    }
    if (reply.size() < 8 || repairedUTF8(reply.substr(0, 4)) != "OKAY")
        return std::nullopt;
    const auto length = parseWholeInteger(repairedUTF8(reply.substr(4, 4)), 16);
    if (!length || *length < 0 || reply.size() < 8 + static_cast<size_t>(*length))
        return std::nullopt;
    return reply.substr(8, static_cast<size_t>(*length));
}

std::optional<int64_t> queryServerVersion(uint16_t port) {
    const auto payload = queryADBHost("host:version", port);
    if (!payload)
        return std::nullopt;
    return parseADBHostVersion(repairedUTF8(*payload));
}

std::optional<ADBServerStatus> queryServerStatus(uint16_t port) {
    const auto payload = queryADBHost("host:server-status", port);
    if (!payload)
        return std::nullopt;
    return ADBServerStatus::decode(*payload);
}

}  // namespace mirovan
