/*
 * Opens and reads plain files up to a size limit, turning failures into sentences a user can act
 * on. A path becomes a ConfinedPath, openRegularFile opens it and checks what was opened, and
 * readOpenFile then reads from the descriptor, so the check and the reading concern the same file
 * even if the path changes in between.
 */
#include "platform/core/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/NumberFormat.h"

namespace mirovan {

namespace {

std::string unreadableFileSentence(const std::string& file, int error) {
    switch (error) {
    case ELOOP:
    case EXDEV: return file + " is a link, and links are not followed here: put the file itself in its place.";
    case ENOTDIR:
        return "The way to " + file + " passes through a link or a file, and only real folders are followed: " +
               "put the folder itself in its place.";
    case ENOENT: return file + " is missing.";
    case EACCES:
    case EPERM: return file + " cannot be read: check that you may read it.";
    // openRegularFile also passes this code itself, when the opened thing turns out not to be a
    // regular file.
    case EINVAL: return file + " is not a regular file: only a plain file, not a folder, pipe or device, is read.";
    default: return file + " cannot be read (" + std::to_string(error) + ").";
    }
}

}  // namespace

UnreadableFileError::UnreadableFileError(const std::filesystem::path& file, int error)
    : std::filesystem::filesystem_error("cannot read", file, std::error_code(error, std::generic_category())),
      m_sentence(unreadableFileSentence(file.string(), error)) {}

FileTooLargeError::FileTooLargeError(const std::filesystem::path& file, uint64_t size, uint64_t limit)
    : std::runtime_error(file.string() + " is too large to read: " + byteSizeText(size) + ", where at most " +
                         byteSizeText(limit) + " is expected") {}

// Divides by 1024 until the value is below 1024 or the units run out, and shows one decimal only
// if there is a fraction: 1536 gives "1.5 KiB", 2048 gives "2 KiB". A 64-bit count stays within
// about 16 EiB, so the units suffice.
std::string byteSizeText(uint64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    const bool whole = value == static_cast<double>(static_cast<uint64_t>(value));
    return formatFixed(value, whole ? 0 : 1) + " " + units[unit];
}

// Resolves the links in a path the user picked, since opening refuses them. If that fails, for
// instance because the file is missing, the path is kept as given and the error is left to the
// opening.
ConfinedPath userChosenFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(file, error);
    return ConfinedPath(error ? file : resolved);
}

UniqueFd openRegularFile(const ConfinedPath& path) {
    // Without O_NONBLOCK, opening a pipe for reading would wait until someone opened it for
    // writing, before its type could be checked.
    UniqueFd fd = openConfined(path, O_RDONLY | O_NONBLOCK);
    if (!fd)
        throw UnreadableFileError(path.full(), errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw UnreadableFileError(path.full(), errno);
    if (!S_ISREG(info.st_mode))
        throw UnreadableFileError(path.full(), EINVAL);
    // Regular files never block; the flag only kept the open itself from waiting.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Reads from the descriptor's current position to the end; a file of exactly `limit` bytes is
// still accepted. The descriptor stays open and remains the caller's.
std::string readOpenFile(int fd, const std::filesystem::path& path, uint64_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw UnreadableFileError(path, errno);
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > limit)
        throw FileTooLargeError(path, size, limit);
    std::string text;
    text.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw UnreadableFileError(path, errno);
        if (count == 0)
            break;
        // The size was only a first check: the file may grow while it is read, or hold more than
        // its reported size, so the limit is applied again before each piece is added.
        if (text.size() + static_cast<uint64_t>(count) > limit)
            throw FileTooLargeError(path, text.size() + static_cast<uint64_t>(count), limit);
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

std::string readRegularFile(const ConfinedPath& path, uint64_t limit) {
    UniqueFd fd = openRegularFile(path);
    return readOpenFile(fd.get(), path.full(), limit);
}

}  // namespace mirovan
