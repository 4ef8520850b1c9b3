#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// One model file the server offers.
struct SmartMaskManifestFile {
    std::string path;    // inside the models folder, "/" between folders
    std::string url;     // absolute, or relative to the manifest's address
    std::string sha256;  // 64 hexadecimal digits, either case
    std::int64_t size = 0;
    friend bool operator==(const SmartMaskManifestFile&, const SmartMaskManifestFile&) = default;
};

// The versioned list of model files published under the model server's address.
struct SmartMaskManifest {
    std::int64_t version = 0;
    std::vector<SmartMaskManifestFile> files;
    friend bool operator==(const SmartMaskManifest&, const SmartMaskManifest&) = default;

    // Every rule a manifest must pass before anything of it is downloaded.
    bool isValid(std::span<const std::string> requiredPaths, const std::string& manifestAddress) const;
    // The sum of the file sizes; none when it overflows or passes what any model set
    // could need.
    std::optional<std::int64_t> totalBytes() const;
};

// "version.json" of an installed models folder.
struct SmartMaskInstalledVersion {
    std::int64_t version = 0;
};

template <>
struct JsonCoder<SmartMaskManifestFile> {
    static SmartMaskManifestFile decode(JsonNode json);
};
template <>
struct JsonCoder<SmartMaskManifest> {
    static SmartMaskManifest decode(JsonNode json);
};
template <>
struct JsonCoder<SmartMaskInstalledVersion> {
    static SmartMaskInstalledVersion decode(JsonNode json);
    static Json encode(const SmartMaskInstalledVersion& value);
};

// A manifest body may be no longer than this.
inline constexpr std::int64_t kSmartMaskManifestMaxBytes = 1 << 20;
// No model set comes near this; a manifest whose sizes add up beyond it is refused.
inline constexpr std::int64_t kSmartMaskMaxInstallBytes = std::int64_t{64} << 30;

// Where the models come from: the model server and the certificate authorities that
// vouch for it, or a folder that holds what the server would serve.
struct SmartMaskServer {
    std::string baseAddress;  // the setting; empty when the user has none
    std::string certificateAuthorityFile{};  // tests' own authority; empty: the system's
    // When set, the files come from here instead (see SmartMaskFolderSource.h).
    std::filesystem::path localFolder{};

    // "edgetam/v1/manifest.json" under the base address (the folder's stand-in address
    // for a folder); empty when the base address is unset or not an https address.
    std::string manifestAddress() const;
};

// The address a manifest entry's `url` names: https with a host, or empty.
std::string resolveSmartMaskFileURL(const std::string& url, const std::string& manifestAddress);

// Fetches (from a folder source: reads) and checks the manifest. Fails with
// SmartMaskDownloadError (bad or missing list, an HTTP status), the transfer's
// TransferError or the file system's error.
SmartMaskManifest fetchSmartMaskManifest(const SmartMaskServer& server, std::span<const std::string> requiredPaths,
                                         std::stop_token stop);

}  // namespace mirovan
