/*
 * Accepts a path from a tool call only when it is spelled out in full and leads to something that
 * exists.
 */
#include "agent/tools/project/GivenPath.h"

#include <system_error>

#include "agent/server/ToolArguments.h"

namespace mirovan {

bool isPlainAbsolutePath(const std::filesystem::path& path) {
    if (!path.is_absolute())
        return false;
    for (const std::filesystem::path& step : path)
        if (step == "." || step == "..")
            return false;
    return true;
}

std::optional<std::filesystem::path> existingAbsolutePath(const JSONValue& arguments, std::string_view key) {
    const auto given = stringArgument(arguments, key);
    if (!given || given->empty())
        return std::nullopt;
    const std::filesystem::path path(*given);
    // With an error code, exists answers false where a folder cannot be read instead of throwing.
    std::error_code missing;
    if (!isPlainAbsolutePath(path) || !std::filesystem::exists(path, missing))
        return std::nullopt;
    return path;
}

}  // namespace mirovan
