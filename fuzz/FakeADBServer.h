// An adb server on the loopback interface for the phone command fuzz targets: it accepts
// every request, says whether its phone speaks shell protocol v2, and answers every
// command with the current input.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzInputFile.h"

namespace mirovan::fuzzing {

// Answers adb requests on a background thread, one connection at a time. The constructor listens
// before it starts the thread, so port() is valid and clients can connect as soon as it returns. A
// connection is read request by request until one asks for features or starts with "shell", and is
// then closed. setAnswer() and the thread share the answer under a lock. The detached thread never
// returns and uses this object, so an instance must live as long as the process.
class FakeADBServer {
public:
    // Four hex digits give the length of the text after them: 0008 for the eight characters of
    // shell_v2, 0000 for an empty list.
    explicit FakeADBServer(bool speaksShellV2) : m_features(speaksShellV2 ? "0008shell_v2" : "0000") {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays zero, so the system picks a free one and getsockname() reads it back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            broken("fake adb server", "cannot listen");
        m_port = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    uint16_t port() const { return m_port; }
    void setAnswer(std::string answer) {
        std::lock_guard lock(m_lock);
        m_answer = std::move(answer);
    }

private:
    static bool readExactly(int fd, char* into, size_t count) {
        while (count > 0) {
            // recv() may deliver less than asked, hence the loop; zero means the client closed the
            // connection.
            const ssize_t got = ::recv(fd, into, count, 0);
            if (got <= 0)
                return false;
            into += got;
            count -= static_cast<size_t>(got);
        }
        return true;
    }

    static void sendAll(int fd, const std::string& bytes) {
        for (size_t done = 0; done < bytes.size();) {
            // Without MSG_NOSIGNAL, a client that hung up early would end the process with
            // SIGPIPE.
            const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            done += static_cast<size_t>(sent);
        }
    }

    // The request's text, or empty when the client went away.
    static std::string readRequest(int fd) {
        // The fifth byte stays zero and ends the string for strtoul(): "000C" gives 12.
        char digits[5] = {};
        if (!readExactly(fd, digits, 4))
            return {};
        const size_t length = std::strtoul(digits, nullptr, 16);
        std::string request(length, '\0');
        return readExactly(fd, request.data(), length) ? request : std::string();
    }

    void serve() {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            for (std::string request = readRequest(client); !request.empty(); request = readRequest(client)) {
                if (request.find(":features") != std::string::npos) {
                    sendAll(client, "OKAY" + m_features);
                    break;
                }
                // Other requests get only this, and the connection stays open for the next one.
                sendAll(client, "OKAY");
                if (request.starts_with("shell")) {
                    std::lock_guard lock(m_lock);
                    sendAll(client, m_answer);
                    break;
                }
            }
            ::close(client);
        }
    }

    std::string m_features;  // the length-prefixed feature list
    int m_listener = -1;
    uint16_t m_port = 0;
    std::mutex m_lock;
    std::string m_answer;
};

}  // namespace mirovan::fuzzing
