/*
 * Gets the list of model files and refuses it as a whole unless every rule holds. The server
 * settings give the manifest's address, the body comes from the local folder or over HTTPS, and
 * both ways end in checkedManifest(), which decodes and validates it. Entry addresses are resolved
 * against the manifest's address by the same function here and during the install, so what was
 * validated is what gets fetched. The JSON coders also cover the small version record kept with
 * the installed models.
 */
#include "analysis/install/SmartMaskManifest.h"

#include <algorithm>
#include <set>

#include "analysis/install/HttpsGet.h"
#include "analysis/install/SmartMaskDownloadFailure.h"
#include "analysis/install/SmartMaskFolderSource.h"
#include "analysis/install/TransferError.h"

namespace mirovan {

SmartMaskManifestFile JsonCoder<SmartMaskManifestFile>::decode(JsonNode json) {
    const JsonObjectReader reader(json, "SmartMaskManifestFile");
    // The braces fill the struct in the order of its fields, so the reads must stay path, url,
    // sha256, size; two swapped strings would still compile.
    return {reader.required<std::string>("path"), reader.required<std::string>("url"),
            reader.required<std::string>("sha256"), reader.required<std::int64_t>("size")};
}

SmartMaskManifest JsonCoder<SmartMaskManifest>::decode(JsonNode json) {
    const JsonObjectReader reader(json, "SmartMaskManifest");
    return {reader.required<std::int64_t>("version"), reader.required<std::vector<SmartMaskManifestFile>>("files")};
}

SmartMaskInstalledVersion JsonCoder<SmartMaskInstalledVersion>::decode(JsonNode json) {
    return {JsonObjectReader(json, "SmartMaskInstalledVersion").required<std::int64_t>("version")};
}

Json JsonCoder<SmartMaskInstalledVersion>::encode(const SmartMaskInstalledVersion& value) {
    return JsonObjectWriter().set("version", value.version).take();
}

namespace {

// Plain pieces between single slashes; no ".", "..", backslash or control character,
// which could reach outside the models folder or confuse a listing.
bool isPlainRelativePath(std::string_view path) {
    if (path.empty())
        return false;
    std::size_t begin = 0;
    while (true) {
        // Without a further slash find() gives npos, and min() turns that into the end of the
        // path, so the last piece is checked like the others.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view piece = path.substr(begin, end - begin);
        // An empty piece covers a leading, doubled or trailing slash: "a/" leaves an empty piece
        // after the slash and is refused.
        if (piece.empty() || piece == "." || piece == "..")
            return false;
        for (const char c : piece)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return false;
        if (end == path.size())
            return true;
        begin = end + 1;
    }
}

bool isHexDigest(std::string_view digest) {
    return digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

std::optional<std::int64_t> SmartMaskManifest::totalBytes() const {
    std::int64_t total = 0;
    for (const SmartMaskManifestFile& file : files) {
        // Comparing with the room that is left, not with the sum, keeps the addition from
        // overflowing. The limit is 64 GiB: after 60 GiB of files, an entry of 5 GiB exceeds the
        // remaining 4 GiB and there is no total.
        if (file.size < 0 || file.size > kSmartMaskMaxInstallBytes - total)
            return std::nullopt;
        total += file.size;
    }
    return total;
}

bool SmartMaskManifest::isValid(std::span<const std::string> requiredPaths, const std::string& manifestAddress) const {
    if (version <= 0 || files.empty())
        return false;
    // The set holds views into the entries' own strings, which this const method leaves unchanged.
    // Two entries with one path are refused, since both would be written to the same place.
    std::set<std::string_view> paths;
    for (const SmartMaskManifestFile& file : files)
        if (!paths.insert(file.path).second)
            return false;
    for (const SmartMaskManifestFile& file : files) {
        // An entry whose address does not resolve fails the whole manifest here, before any file
        // is fetched.
        if (!isPlainRelativePath(file.path) || file.size < 0 || !isHexDigest(file.sha256) ||
            resolveSmartMaskFileURL(file.url, manifestAddress).empty())
            return false;
    }
    if (!totalBytes())
        return false;
    // A manifest may list more files than required, but not fewer.
    return std::all_of(requiredPaths.begin(), requiredPaths.end(),
                       [&](const std::string& required) { return paths.contains(required); });
}

std::string SmartMaskServer::manifestAddress() const {
    if (!localFolder.empty())
        return std::string(kSmartMaskFolderManifestAddress);
    if (baseAddress.empty())
        return {};
    std::string base = baseAddress;
    // Resolving a relative address replaces whatever follows the last slash, so without this a
    // base ending in "/models" would lose that folder.
    if (base.back() != '/')
        base += '/';
    return resolveHttpsAddress(base, "edgetam/v1/manifest.json");
}

std::string resolveSmartMaskFileURL(const std::string& url, const std::string& manifestAddress) {
    return resolveHttpsAddress(manifestAddress, url);
}

namespace {

SmartMaskManifest checkedManifest(std::string body, std::span<const std::string> requiredPaths,
                                  const std::string& address) {
    SmartMaskManifest manifest;
    try {
        manifest = decodeJsonDocument<SmartMaskManifest>("manifest.json", std::move(body));
    } catch (const std::exception&) {
        // Whatever goes wrong while decoding, from broken JSON to a missing field, reaches the
        // caller as the same failure as a broken rule.
        throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::badManifest});
    }
    if (!manifest.isValid(requiredPaths, address))
        throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::badManifest});
    return manifest;
}

}  // namespace

SmartMaskManifest fetchSmartMaskManifest(const SmartMaskServer& server, std::span<const std::string> requiredPaths,
                                         std::stop_token stop) {
    using Kind = SmartMaskDownloadFailure::Kind;
    const std::string address = server.manifestAddress();
    // Stops before any request when no usable server is named; a folder source does not get here,
    // as its address is a constant.
    if (address.empty())
        throw SmartMaskDownloadError({Kind::missingOnServer});
    std::string body;
    // The folder's manifest is held to the same size limit and the same checks as a downloaded
    // one.
    if (!server.localFolder.empty())
        return checkedManifest(readSmartMaskFolderManifest(server.localFolder, kSmartMaskManifestMaxBytes),
                               requiredPaths, address);
    HttpsGetOptions options;
    options.idleSeconds = 30;
    options.maxBytes = kSmartMaskManifestMaxBytes;
    options.certificateAuthorityFile = server.certificateAuthorityFile;
    long status = 0;
    try {
        status = httpsGet(address, options, [&](std::string_view bytes) { body.append(bytes); }, {}, std::move(stop));
    } catch (const TransferError& error) {
        // Only the size limit says something about the manifest itself; other transfer errors,
        // such as a lost connection, keep their own type.
        if (error.code() == TransferError::Code::tooLarge)
            throw SmartMaskDownloadError({Kind::badManifest});
        throw;
    }
    // Checked before decoding, so an error page is reported by its HTTP status and not as a bad
    // manifest.
    if (status < 200 || status > 299)
        throw SmartMaskDownloadError(SmartMaskDownloadFailure::forHTTPStatus(status));
    return checkedManifest(std::move(body), requiredPaths, address);
}

}  // namespace mirovan
