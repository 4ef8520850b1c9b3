/*
 * Checks the extension first, so that the disk is asked only about paths that could be accepted.
 */
#include "media/scene/ImageFileURL.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace mirovan {

std::optional<std::filesystem::path> imageFileURL(const std::optional<std::filesystem::path>& path) {
    if (!path || path->empty())
        return std::nullopt;
    std::string extension = path->extension().string();
    // The extension still includes its dot here, so "photo." gives one character and a name
    // without a dot gives none.
    if (extension.size() < 2)
        return std::nullopt;
    extension.erase(0, 1);
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kImageFileExtensions.begin(), kImageFileExtensions.end(), extension) == kImageFileExtensions.end())
        return std::nullopt;
    std::error_code error;
    // With an error code a failed lookup yields false instead of throwing.
    if (!std::filesystem::is_regular_file(*path, error))
        return std::nullopt;
    return path;
}

}  // namespace mirovan
