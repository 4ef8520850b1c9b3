#include "media/project/MediaFileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "media/project/MediaError.h"

namespace mirovan {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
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

UniqueFd openRegularFileForReading(const std::filesystem::path& path) {
    // Non-blocking so that opening a FIFO cannot hang; cleared again below.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        throw MediaError("Cannot open " + path.string(), AVERROR(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw MediaError("Cannot open " + path.string(), AVERROR(errno));
    if (!S_ISREG(info.st_mode))
        throw MediaError("Not a regular file " + path.string(), AVERROR(EINVAL));
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

UniqueFd createNewFile(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd)
        throw MediaError("Cannot create " + path.string(), AVERROR(errno));
    return fd;
}

namespace {

struct FileCursor {
    int fd;
    int64_t position = 0;
};

constexpr int kBufferSize = 1 << 16;

int readPacket(void* opaque, uint8_t* buffer, int size) {
    auto* cursor = static_cast<FileCursor*>(opaque);
    for (;;) {
        ssize_t count = ::pread(cursor->fd, buffer, static_cast<size_t>(size), cursor->position);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return AVERROR(errno);
        if (count == 0)
            return AVERROR_EOF;
        cursor->position += count;
        return static_cast<int>(count);
    }
}

int writePacket(void* opaque, uint8_t* buffer, int size) {
    auto* cursor = static_cast<FileCursor*>(opaque);
    int remaining = size;
    while (remaining > 0) {
        ssize_t count = ::pwrite(cursor->fd, buffer, static_cast<size_t>(remaining), cursor->position);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return AVERROR(errno);
        cursor->position += count;
        buffer += count;
        remaining -= static_cast<int>(count);
    }
    return size;
}

int64_t seekFile(void* opaque, int64_t offset, int whence) {
    auto* cursor = static_cast<FileCursor*>(opaque);
    struct stat info {};
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        if (::fstat(cursor->fd, &info) != 0)
            return AVERROR(errno);
        return info.st_size;
    case SEEK_SET:
        cursor->position = offset;
        return offset;
    case SEEK_CUR:
        cursor->position += offset;
        return cursor->position;
    case SEEK_END:
        if (::fstat(cursor->fd, &info) != 0)
            return AVERROR(errno);
        cursor->position = info.st_size + offset;
        return cursor->position;
    default:
        return AVERROR(EINVAL);
    }
}

}  // namespace

AVIOContext* makeFileIOContext(int fd, bool writable) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        throw MediaError("Cannot allocate file buffer", AVERROR(ENOMEM));
    auto* cursor = new FileCursor{fd};
    AVIOContext* io = avio_alloc_context(buffer, kBufferSize, writable ? 1 : 0, cursor,
                                         writable ? nullptr : readPacket,
                                         writable ? writePacket : nullptr, seekFile);
    if (!io) {
        av_free(buffer);
        delete cursor;
        throw MediaError("Cannot allocate file context", AVERROR(ENOMEM));
    }
    return io;
}

void freeFileIOContext(AVIOContext*& io) {
    if (!io)
        return;
    if (io->write_flag)
        avio_flush(io);
    delete static_cast<FileCursor*>(io->opaque);
    av_freep(&io->buffer);
    avio_context_free(&io);
}

}  // namespace mirovan
