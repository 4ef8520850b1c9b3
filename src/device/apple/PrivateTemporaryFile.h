#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace mirovan {

// Writes `content` to a new file "<prefix><UUID><suffix>" in `folder`, created
// exclusively, readable by the user only and never through a link, so no other user can
// read it or put one in its place. The path, or nothing (and no file) when it cannot
// be written whole.
std::optional<std::filesystem::path> writePrivateTemporaryFile(const std::filesystem::path& folder,
                                                               std::string_view prefix, std::string_view suffix,
                                                               std::string_view content);

}  // namespace mirovan
