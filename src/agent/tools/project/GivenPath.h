#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/JSONValue.h"

namespace mirovan {

// True for an absolute path without "." or ".." steps. A relative path would name a file
// in whatever folder the program runs in, and a ".." after a link leaves for the link
// target's parent rather than the folder the text shows.
bool isPlainAbsolutePath(const std::filesystem::path& path);

// The path a string argument names when it is plain and absolute and something exists
// there.
std::optional<std::filesystem::path> existingAbsolutePath(const JSONValue& arguments, std::string_view key);

}  // namespace mirovan
