/*
 * Moves and closes descriptors, using -1 to mark an owner that holds none.
 */
#include "platform/core/UniqueFd.h"

#include <unistd.h>

namespace mirovan {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test, self-assignment would close the descriptor being kept.
    if (this != &other) {
        reset();
        m_fd = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

void UniqueFd::reset() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

}  // namespace mirovan
