#pragma once

#include <filesystem>

namespace mirovan {

// The desktop's folders standing in for the places a Mac program keeps its files. Each
// is created on first use; a folder that cannot be created fails with
// std::filesystem::filesystem_error.
namespace StandardFolders {

// $XDG_DATA_HOME/mirovan (~/.local/share/mirovan): the program's own lasting data.
std::filesystem::path applicationSupport();
// $XDG_CACHE_HOME/mirovan (~/.cache/mirovan): data that can be made again.
std::filesystem::path caches();
// $XDG_CONFIG_HOME/mirovan (~/.config/mirovan): settings.
std::filesystem::path config();
// The user's videos folder (XDG_VIDEOS_DIR, ~/Videos): exported movies.
std::filesystem::path movies();
// The user's pictures folder (XDG_PICTURES_DIR, ~/Pictures): screenshots.
std::filesystem::path pictures();

}  // namespace StandardFolders

}  // namespace mirovan
