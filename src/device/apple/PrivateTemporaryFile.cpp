/*
 * Writes content to a newly created, randomly named file and returns its path, or nothing on
 * failure. A finished file stays on disk for the caller to remove.
 */
#include "device/apple/PrivateTemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/core/UniqueFd.h"
#include "platform/core/Uuid.h"

namespace mirovan {

std::optional<std::filesystem::path> writePrivateTemporaryFile(const std::filesystem::path& folder,
                                                               std::string_view prefix, std::string_view suffix,
                                                               std::string_view content) {
    const std::filesystem::path path =
        folder / (std::string(prefix) + Uuid::random().text() + std::string(suffix));
    // O_EXCL makes an existing name an error and not a file to overwrite; mode 0600 gives access
    // to the owner alone.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return std::nullopt;
    std::size_t written = 0;
    while (written < content.size()) {
        // A write may take only part of the data, so each pass continues after the bytes already
        // written.
        const ssize_t count = ::write(fd.get(), content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since retrying it could loop forever.
        if (count <= 0) {
            ::unlink(path.c_str());
            return std::nullopt;
        }
        written += static_cast<std::size_t>(count);
    }
    return path;
}

}  // namespace mirovan
