#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ConfinedPath.h"

namespace mirovan {

// A folder that holds what a model server serves ("edgetam/v1/manifest.json" and the
// files it lists), installed from in place of a download. It stands for a server at a
// host that never resolves, so that its manifest is checked by the same rules: an entry
// names one of the folder's files by an address relative to the manifest.
inline constexpr std::string_view kSmartMaskFolderBase = "https://models.folder.invalid/";
inline constexpr std::string_view kSmartMaskFolderManifestAddress =
    "https://models.folder.invalid/edgetam/v1/manifest.json";

// The folder's manifest, at most `maxBytes`. Fails with SmartMaskDownloadError:
// missingOnServer when the folder holds none, badManifest when it is too large.
std::string readSmartMaskFolderManifest(const std::filesystem::path& folder, std::int64_t maxBytes);

// The file below `folder` that a resolved entry address names; none when the address
// leads anywhere else (another host, a query).
std::optional<ConfinedPath> smartMaskFolderFile(const std::filesystem::path& folder, const std::string& address);

// The folder has no such file (or no such folder on the way).
bool isMissingFileError(const std::filesystem::filesystem_error& error);

}  // namespace mirovan
