#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

#include "platform/core/UniqueFd.h"

namespace mirovan {

// A file named below a folder it may not leave. The folder is trusted (the user chose
// it, links and all); below it no component may be a symbolic link, "..", or absolute,
// so a project made elsewhere cannot point a reader or a writer at files outside it.
struct ConfinedPath {
    std::filesystem::path folder;
    std::filesystem::path inside;  // relative to `folder`

    ConfinedPath() = default;
    ConfinedPath(std::filesystem::path folder, std::filesystem::path inside)
        : folder(std::move(folder)), inside(std::move(inside)) {}
    // A file the user named: only its last component may not be a link.
    ConfinedPath(const std::filesystem::path& file);  // NOLINT(google-explicit-constructor)

    std::filesystem::path full() const { return inside.empty() ? std::filesystem::path() : folder / inside; }
    std::string string() const { return full().string(); }
    bool empty() const { return inside.empty(); }
    std::filesystem::path filename() const { return inside.filename(); }
    ConfinedPath operator/(const std::filesystem::path& name) const { return {folder, inside / name}; }
    // The folder holding the last component, confined the same way.
    ConfinedPath parent() const { return {folder, inside.parent_path()}; }

    friend bool operator==(const ConfinedPath&, const ConfinedPath&) = default;
};

// Opens the path with open(2)'s flags and mode, following no link below the folder:
// openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or, on kernels before 5.6, a walk
// that opens one component at a time without following links. An empty `inside` opens
// the folder itself. On failure the descriptor is empty and errno says why (ELOOP,
// ENOTDIR or EXDEV for a link or a way out).
UniqueFd openConfined(const ConfinedPath& path, int flags, mode_t mode = 0);
// The component walk alone, which openConfined falls back to.
UniqueFd openConfinedByWalking(const ConfinedPath& path, int flags, mode_t mode = 0);

// Creates the folders of `path` below its folder that are missing (the folder itself
// must exist). Throws std::filesystem::filesystem_error, also for a link on the way.
void createConfinedFolders(const ConfinedPath& path, mode_t mode = 0755);

}  // namespace mirovan
