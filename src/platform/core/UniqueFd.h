/*
 * Gives a file descriptor a single owner that closes it on destruction and can be moved but not
 * copied.
 */
#pragma once

namespace mirovan {

// An open file descriptor, closed with its owner.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Hands the descriptor to the caller, who must then close it.
    int release();
    void reset();

private:
    int m_fd = -1;
};

}  // namespace mirovan
