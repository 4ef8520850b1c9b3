/*
 * Opens and creates things below a folder without following links or climbing out of it. A path
 * has two parts: the folder, whose own links are followed, and the part inside it, which is
 * confined. Opening asks the kernel to enforce this in one openat2 call and otherwise walks the
 * components one descriptor at a time. Failed opens return an empty descriptor with the reason in
 * errno, while creating folders throws.
 */
#include "platform/core/ConfinedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace mirovan {

namespace {

UniqueFd openFolder(const std::filesystem::path& folder) {
    // An empty folder, as a bare file name leaves it, means the current directory.
    return UniqueFd(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The components of a relative path, "." left out; nothing (errno EXDEV) for an absolute
// path or a "..".
bool splitRelative(const std::filesystem::path& inside, std::vector<std::string>& parts) {
    for (const auto& part : inside) {
        const std::string name = part.string();
        if (name == "/" || name == ".." || part.has_root_name()) {
            errno = EXDEV;
            return false;
        }
        // Repeated or trailing slashes and "." add nothing: "./a/" yields just "a".
        if (!name.empty() && name != ".")
            parts.push_back(name);
    }
    return true;
}

UniqueFd walkBelow(int folder, const std::filesystem::path& inside, int flags, mode_t mode) {
    std::vector<std::string> parts;
    if (!splitRelative(inside, parts))
        return UniqueFd();
    if (parts.empty())
        return UniqueFd(::openat(folder, ".", flags | O_CLOEXEC, mode));
    UniqueFd current;
    int at = folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // A link is not a folder under O_NOFOLLOW, so it fails with ENOTDIR.
        UniqueFd next(::openat(at, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return UniqueFd();
        // The parent is let go only after its child is open, and `at` merely borrows the
        // descriptor that `current` owns.
        current = std::move(next);
        at = current.get();
    }
    return UniqueFd(::openat(at, parts.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
}

}  // namespace

// "/a/b.txt" splits into "/a" and "b.txt", so only the last component is confined.
ConfinedPath::ConfinedPath(const std::filesystem::path& file) : folder(file.parent_path()), inside(file.filename()) {}

UniqueFd openConfined(const ConfinedPath& path, int flags, mode_t mode) {
    UniqueFd folder = openFolder(path.folder);
    if (!folder)
        return UniqueFd();
    // The parts serve here to reject ".." and to spot an empty path; openat2 gets the inner path
    // whole.
    std::vector<std::string> parts;
    if (!splitRelative(path.inside, parts))
        return UniqueFd();
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC) | (parts.empty() ? 0 : O_NOFOLLOW);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const char* name = parts.empty() ? "." : path.inside.c_str();
    const long fd = ::syscall(SYS_openat2, folder.get(), name, &how, sizeof how);
    // Kernels before 5.6 lack the call; container filters written before it answer EPERM.
    if (fd < 0 && (errno == ENOSYS || errno == EPERM))
        return walkBelow(folder.get(), path.inside, flags, mode);
    return UniqueFd(static_cast<int>(fd));
}

UniqueFd openConfinedByWalking(const ConfinedPath& path, int flags, mode_t mode) {
    UniqueFd folder = openFolder(path.folder);
    if (!folder)
        return UniqueFd();
    // The same walk that openConfined falls back to, without trying openat2 first.
    return walkBelow(folder.get(), path.inside, flags, mode);
}

void createConfinedFolders(const ConfinedPath& path, mode_t mode) {
    auto fail = [&](int error) {
        throw std::filesystem::filesystem_error("cannot create the folder", path.full(),
                                                std::error_code(error, std::generic_category()));
    };
    std::vector<std::string> parts;
    if (!splitRelative(path.inside, parts))
        fail(errno);
    // The outer folder must already exist; only the components inside it are created.
    UniqueFd current = openFolder(path.folder);
    if (!current)
        fail(errno);
    for (const auto& part : parts) {
        // An existing entry is accepted here, but if it is a file or a link, the open below fails.
        // For "a/b", "b" is then made through the descriptor of "a", not by path.
        if (::mkdirat(current.get(), part.c_str(), mode) != 0 && errno != EEXIST)
            fail(errno);
        UniqueFd next(::openat(current.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            fail(errno);
        current = std::move(next);
    }
}

}  // namespace mirovan
