/*
 * Lets a local folder stand in for the model server: it reads the manifest from its fixed place
 * and turns resolved entry addresses back into confined paths below the folder. Failures a server
 * could also cause become SmartMaskDownloadError, so callers handle both sources alike.
 */
#include "analysis/install/SmartMaskFolderSource.h"

#include <cerrno>

#include "analysis/install/SmartMaskDownloadFailure.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {
using Kind = SmartMaskDownloadFailure::Kind;
}  // namespace

bool isMissingFileError(const std::filesystem::filesystem_error& error) {
    return error.code().value() == ENOENT || error.code().value() == ENOTDIR;
}

std::string readSmartMaskFolderManifest(const std::filesystem::path& folder, std::int64_t maxBytes) {
    try {
        return readRegularFile(ConfinedPath(folder, "edgetam/v1/manifest.json"), static_cast<uint64_t>(maxBytes));
    } catch (const FileTooLargeError&) {
        throw SmartMaskDownloadError({Kind::badManifest});
    } catch (const std::filesystem::filesystem_error& error) {
        if (isMissingFileError(error))
            throw SmartMaskDownloadError({Kind::missingOnServer});
        throw;
    }
}

std::optional<ConfinedPath> smartMaskFolderFile(const std::filesystem::path& folder, const std::string& address) {
    if (!address.starts_with(kSmartMaskFolderBase))
        return std::nullopt;
    const std::string_view rest = std::string_view(address).substr(kSmartMaskFolderBase.size());
    // Checked before decoding, so that only a real query or fragment is refused; an encoded "%3F"
    // may still be part of a file name.
    if (rest.empty() || rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    // Decoding comes before the checks below, so "%2e%2e" is seen as ".." too. A NUL is refused
    // because it would end the name early in a system call.
    const std::optional<std::string> path = percentDecoded(rest);
    if (!path || path->find('\0') != std::string::npos)
        return std::nullopt;
    // The address is resolved already: what is left of ".." would lead out of the folder,
    // and the confined path follows no link below it.
    for (const auto& piece : std::filesystem::path(*path))
        if (piece == "..")
            return std::nullopt;
    return ConfinedPath(folder, *path);
}

}  // namespace mirovan
