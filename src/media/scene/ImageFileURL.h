#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace mirovan {

// The picture files a look may use as its background, by lower-cased extension.
inline constexpr std::array<std::string_view, 10> kImageFileExtensions{"jpg", "jpeg", "png", "heic", "heif",
                                                                       "tif", "tiff", "gif", "bmp",  "webp"};

// The path itself when it names an existing file (not a folder) with one of those
// extensions, in any case; nothing otherwise.
std::optional<std::filesystem::path> imageFileURL(const std::optional<std::filesystem::path>& path);

}  // namespace mirovan
