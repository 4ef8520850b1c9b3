/*
 * Writes the new contents beside the target and renames them into place. The folder is opened
 * once, and the creating, renaming and removing all go through that descriptor, so they act on one
 * folder even if its path changes meanwhile. Once the temporary file exists, failures up to the
 * rename remove it before throwing.
 */
#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Uuid.h"

namespace mirovan {

namespace {

[[noreturn]] void fail(const std::string& what, const ConfinedPath& path, int error) {
    throw FileWriteError(what + " " + path.string() + ": " + std::strerror(error) + " (" +
                             std::to_string(error) + ")",
                         error);
}

// The permission bits the new file gets: those of the regular file it replaces, if any.
mode_t modeOfReplaced(int folder, const std::string& name, unsigned fallback) {
    struct stat info {};
    // A link in the target's place is not followed and is no regular file, so the fallback
    // applies.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return static_cast<mode_t>(fallback);
}

// A fresh hidden file beside `name`, created exclusively.
UniqueFd createTemporary(int folder, const std::string& name, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = "." + name + "." + Uuid::random().text().substr(0, 8);
        UniqueFd file(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // Only a name already taken is worth another random suffix; other errors go straight to
        // the caller, in errno.
        if (file || errno != EEXIST)
            return file;
    }
    return UniqueFd();
}

}  // namespace

void replaceFileAtomically(const ConfinedPath& path, std::string_view contents, unsigned mode) {
    const std::string name = path.filename().string();
    UniqueFd folder = openConfined(path.parent(), O_RDONLY | O_DIRECTORY);
    if (!folder)
        fail("cannot open the folder of", path, errno);
    std::string temporary;
    UniqueFd file = createTemporary(folder.get(), name, temporary);
    if (!file)
        fail("cannot create a temporary file beside", path, errno);

    // `error` is passed by value because unlinkat may overwrite errno.
    auto failRemovingTemporary = [&](const char* what, int error) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        fail(what, path, error);
    };
    // Done before any content is written. Unlike a mode given to open, fchmod's is not narrowed by
    // the umask.
    if (::fchmod(file.get(), modeOfReplaced(folder.get(), name, mode)) != 0)
        failRemovingTemporary("cannot set the mode of", errno);
    const char* data = contents.data();
    size_t remaining = contents.size();
    while (remaining > 0) {
        // A write may take only part: with 10 bytes left and 4 written, the next round sends 6.
        ssize_t written = ::write(file.get(), data, remaining);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failRemovingTemporary("cannot write", errno);
        }
        data += written;
        remaining -= static_cast<size_t>(written);
    }
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (::fsync(file.get()) != 0 || ::close(file.release()) != 0)
        failRemovingTemporary("cannot flush", errno);
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
        failRemovingTemporary("cannot replace", errno);
    // Make the rename itself durable.
    ::fsync(folder.get());
}

}  // namespace mirovan
