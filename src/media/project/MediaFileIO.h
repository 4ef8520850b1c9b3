#pragma once

#include <filesystem>

struct AVIOContext;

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
    int release();
    void reset();

private:
    int m_fd = -1;
};

// Media files come from outside (imports, music, bundles made elsewhere), so they are
// opened without following a symbolic link in the last path component and only when
// they are regular files: a FIFO would block forever and a device is never media.
// Throws MediaError with the system's error.
UniqueFd openRegularFileForReading(const std::filesystem::path& path);

// Creates a file that did not exist, in one step (fails with EEXIST otherwise), so two
// writers can never pick the same name. Throws MediaError.
UniqueFd createNewFile(const std::filesystem::path& path);

// An FFmpeg I/O context over a descriptor that stays owned by the caller and must
// outlive it. Reads and writes are positional, so several contexts can share one
// descriptor (the MP4 muxer rereads its own output to move the index to the front).
AVIOContext* makeFileIOContext(int fd, bool writable);
void freeFileIOContext(AVIOContext*& io);

}  // namespace mirovan
