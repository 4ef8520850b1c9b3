#pragma once

#include <filesystem>
#include <string>

#include "platform/core/UniqueFd.h"

namespace mirovan {

// Creates "<name><extension>" in `folder`, or "<name> 2<extension>", "<name> 3<extension>"
// and so on when the name is taken, in one step each, so two recordings or screenshots
// in the same second never share a name. Throws std::filesystem::filesystem_error.
std::filesystem::path createUniqueFolder(const std::filesystem::path& folder, const std::string& name,
                                         const std::string& extension);
struct CreatedFile {
    std::filesystem::path path;
    UniqueFd fd;  // open for writing
};
CreatedFile createUniqueFile(const std::filesystem::path& folder, const std::string& name,
                             const std::string& extension);

}  // namespace mirovan
