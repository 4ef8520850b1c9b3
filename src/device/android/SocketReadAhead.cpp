/*
 * Serves exact-count reads from a buffer refilled by single readSome calls, going back to the
 * socket only once the buffer is drained.
 */
#include "device/android/SocketReadAhead.h"

#include <algorithm>
#include <cstring>

namespace mirovan {

SocketReadAhead::SocketReadAhead(TCPSocket& socket, std::size_t capacity) : m_socket(socket), m_buffer(capacity) {}

void SocketReadAhead::readExactly(uint8_t* into, std::size_t count) {
    while (count > 0) {
        if (m_begin == m_end) {
            // A read as large as the buffer gains nothing from passing through it.
            if (count >= m_buffer.size()) {
                // Bypassing the buffer keeps the byte order only because the buffer is empty at
                // this point.
                m_socket.readExactly(into, count);
                return;
            }
            m_begin = 0;
            m_end = m_socket.readSome(m_buffer.data(), m_buffer.size());
        }
        // With 5 bytes buffered and 12 wanted, this copies 5, the next round refills, and 7 more
        // complete the request.
        const std::size_t taken = std::min(count, m_end - m_begin);
        std::memcpy(into, m_buffer.data() + m_begin, taken);
        m_begin += taken;
        into += taken;
        count -= taken;
    }
}

}  // namespace mirovan
