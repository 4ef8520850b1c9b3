/*
 * Opens and creates media files and lets FFmpeg read or write them through a descriptor. Each I/O
 * context owns a FileCursor, whose position the read, write and seek callbacks share, so the
 * descriptor's own offset is never used. A context from makeFileIOContext is released with
 * freeFileIOContext, while the descriptor is still open, because the last buffered bytes may be
 * written then.
 */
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
#include "platform/core/RegularFile.h"

namespace mirovan {

UniqueFd openRegularFileForReading(const ConfinedPath& path) {
    try {
        return openRegularFile(path);
    } catch (const std::filesystem::filesystem_error& error) {
        // Negated into FFmpeg's form, which is what mediaErrorReason's cases and
        // MediaError::code() use.
        const int code = AVERROR(error.code().value());
        // openRegularFile gives EINVAL for a FIFO, a device or a folder.
        throw MediaError("Cannot open " + path.string(), code,
                         code == AVERROR(EINVAL) ? "it is not a regular file" : mediaErrorReason(code));
    }
}

UniqueFd createNewFile(const ConfinedPath& path) {
    // Opened for reading as well, so that a second context on the same descriptor can read back
    // what was written.
    UniqueFd fd = openConfined(path, O_RDWR | O_CREAT | O_EXCL, 0644);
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
        // A signal came before any byte was read, so the position still holds and the same read is
        // tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return AVERROR(errno);
        // FFmpeg wants the end of the file told as AVERROR_EOF, not as a count of zero.
        if (count == 0)
            return AVERROR_EOF;
        cursor->position += count;
        return static_cast<int>(count);
    }
}

int writePacket(void* opaque, uint8_t* buffer, int size) {
    auto* cursor = static_cast<FileCursor*>(opaque);
    int remaining = size;
    // pwrite may take only part of the bytes: if 40000 of 65536 are taken, the next turn writes
    // the other 25536 from where the first stopped.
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
    // AVSEEK_FORCE is a hint that may be combined with the other values, so it is masked off
    // first. AVSEEK_SIZE only asks for the file's length and leaves the position alone.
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
        // Offsets from the end are usually negative: -100 in a file of 1000 bytes gives 900.
        cursor->position = info.st_size + offset;
        return cursor->position;
    default:
        return AVERROR(EINVAL);
    }
}

}  // namespace

AVIOContext* makeFileIOContext(int fd, bool writable) {
    // It has to come from av_malloc, because FFmpeg may free this buffer and put another in its
    // place.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        throw MediaError("Cannot allocate file buffer", AVERROR(ENOMEM));
    auto* cursor = new FileCursor{fd};
    AVIOContext* io = avio_alloc_context(buffer, kBufferSize, writable ? 1 : 0, cursor,
                                         writable ? nullptr : readPacket,
                                         writable ? writePacket : nullptr, seekFile);
    // Without a context nothing has taken over the buffer or the cursor, so both are freed here.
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
    // Flushing calls writePacket, which needs the cursor, so it comes before the delete.
    if (io->write_flag)
        avio_flush(io);
    delete static_cast<FileCursor*>(io->opaque);
    // Frees the buffer the context holds now, which need not be the one first given to it. The
    // caller's pointer ends up null, so a second call does nothing.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

}  // namespace mirovan
