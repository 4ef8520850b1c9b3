#pragma once

#include <filesystem>

namespace mirovan {

// Moves a file or folder to the desktop's trash. Throws std::runtime_error when it cannot:
// also when the trash would not be an absolute folder (no data folder to hold it), where
// a bare move would put the file under the current folder instead.
void moveToTrash(const std::filesystem::path& path);

}  // namespace mirovan
