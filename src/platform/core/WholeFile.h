#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mirovan {

// The bytes of a file, unchanged; nothing when it cannot be opened or a read fails.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace mirovan
