#pragma once

#include <filesystem>

namespace mirovan {

// Moves a file or folder (a link itself, not its target) to the desktop's trash. Throws
// std::runtime_error when it cannot; nothing is ever deleted instead.
void moveToTrash(const std::filesystem::path& path);

}  // namespace mirovan
