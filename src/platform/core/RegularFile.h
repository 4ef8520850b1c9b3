#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/ConfinedPath.h"
#include "platform/core/UniqueFd.h"

namespace mirovan {

// A file refused before reading because it is larger than its kind can honestly be.
class FileTooLargeError : public std::runtime_error {
public:
    FileTooLargeError(const std::filesystem::path& file, uint64_t size, uint64_t limit);
};

// A file that cannot be opened or read, with one sentence that tells the user what is
// wrong with it and what to do; code() is the system's error.
class UnreadableFileError : public std::filesystem::filesystem_error {
public:
    UnreadableFileError(const std::filesystem::path& file, int error);
    const char* what() const noexcept override { return m_sentence.c_str(); }

private:
    std::string m_sentence;
};

// A file the user chose (an import, their own settings): links on the way to it are
// resolved, since the choice is theirs, and nothing is followed once it is opened. A path
// that cannot be resolved stays as given, so opening it reports why.
ConfinedPath userChosenFile(const std::filesystem::path& file);

// Files from outside (bundles made elsewhere, skins, imports) are opened only when they
// are regular files: a FIFO would block forever and a device is never a document. The
// open does not wait (a FIFO is refused, not waited on) and follows no link below the
// path's folder. Throws UnreadableFileError with the system's error (EINVAL for a file
// that is not regular).
UniqueFd openRegularFile(const ConfinedPath& path);

// The whole regular file, refused with FileTooLargeError before anything is read when
// it is larger than `limit` bytes (a file that grows while read is cut off there and
// refused the same way). Throws UnreadableFileError otherwise.
std::string readRegularFile(const ConfinedPath& path, uint64_t limit);

// The rest of a regular file already open (for an opener with checks of its own), within
// `limit` bytes as readRegularFile. `path` names the file in errors.
std::string readOpenFile(int fd, const std::filesystem::path& path, uint64_t limit);

// "512 bytes", "64 KiB", "1.5 GiB".
std::string byteSizeText(uint64_t bytes);

}  // namespace mirovan
