#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace mirovan::test {

// A plain blocking TCP client on 127.0.0.1 for talking raw HTTP to the agent server.
class LoopbackClient {
public:
    explicit LoopbackClient(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval timeout{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~LoopbackClient() { ::close(m_fd); }

    bool connected() const { return m_connected; }
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }
    void finishSending() { ::shutdown(m_fd, SHUT_WR); }
    // Everything the server sends until it closes (or the 10 s receive time-out).
    std::string readAll() {
        std::string out;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            out.append(buffer, static_cast<size_t>(got));
        }
        return out;
    }

    // What the server sends until `needle` has appeared `count` times (or it closes, or
    // the 10 s receive time-out passes).
    std::string readUntil(std::string_view needle, int count) {
        std::string out;
        char buffer[4096];
        const auto occurrences = [&] {
            int found = 0;
            for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1))
                ++found;
            return found;
        };
        while (occurrences() < count) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            out.append(buffer, static_cast<size_t>(got));
        }
        return out;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// One whole exchange: sends the request and reads the response until the server closes.
inline std::string roundTrip(uint16_t port, std::string_view request) {
    LoopbackClient client(port);
    client.send(request);
    return client.readAll();
}

inline std::string statusLine(const std::string& response) { return response.substr(0, response.find("\r\n")); }

}  // namespace mirovan::test
