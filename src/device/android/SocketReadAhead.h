#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/android/TCPSocket.h"

namespace mirovan {

// Reads a socket in large gulps and hands its bytes out in the exact counts asked for, so
// a stream of packets costs one system call per gulp rather than two per packet on the
// thread that also decodes them. One reader at a time.
class SocketReadAhead {
public:
    explicit SocketReadAhead(TCPSocket& socket, std::size_t capacity = 256 * 1024);

    // Fills `into` with the next `count` bytes; throws the socket's errors.
    void readExactly(uint8_t* into, std::size_t count);

private:
    TCPSocket& m_socket;
    std::vector<uint8_t> m_buffer;
    std::size_t m_begin = 0;  // the bytes read but not yet handed out lie in [m_begin, m_end)
    std::size_t m_end = 0;
};

}  // namespace mirovan
