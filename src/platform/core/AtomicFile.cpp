#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace mirovan {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw FileWriteError(what + " " + path.string() + ": " + std::strerror(error) + " (" +
                             std::to_string(error) + ")",
                         error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int close() {
        int result = 0;
        if (m_fd >= 0)
            result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

}  // namespace

void replaceFileAtomically(const std::filesystem::path& path, std::string_view contents, unsigned mode) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        fail("cannot create a temporary file beside", path, errno);

    auto removeTemporary = [&] { ::unlink(temporary.c_str()); };
    if (::fchmod(file.get(), static_cast<mode_t>(mode)) != 0) {
        int error = errno;
        removeTemporary();
        fail("cannot set the mode of", path, error);
    }
    const char* data = contents.data();
    size_t remaining = contents.size();
    while (remaining > 0) {
        ssize_t written = ::write(file.get(), data, remaining);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            removeTemporary();
            fail("cannot write", path, error);
        }
        data += written;
        remaining -= static_cast<size_t>(written);
    }
    if (::fsync(file.get()) != 0 || file.close() != 0) {
        int error = errno;
        removeTemporary();
        fail("cannot flush", path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        removeTemporary();
        fail("cannot replace", path, error);
    }
    // Make the rename itself durable.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

}  // namespace mirovan
