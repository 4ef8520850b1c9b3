#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirovan::testing {

// A listening TCP socket on 127.0.0.1 with a port chosen by the system.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return m_port; }
    // Blocks until a client connects; returns its descriptor (owned by the caller), or -1
    // after close().
    int accept();
    void close();

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// Blocking helpers on a connected descriptor.
bool sendAll(int fd, const void* data, size_t size);
inline bool sendAll(int fd, const std::string& bytes) { return sendAll(fd, bytes.data(), bytes.size()); }
inline bool sendAll(int fd, const std::vector<uint8_t>& bytes) { return sendAll(fd, bytes.data(), bytes.size()); }
// Exactly `size` bytes, or fewer when the peer closed first.
std::vector<uint8_t> receiveExactly(int fd, size_t size);
// Everything until the peer closes.
std::vector<uint8_t> receiveAll(int fd);
// A port on which nothing listens (bound and released again).
uint16_t unusedPort();

}  // namespace mirovan::testing
