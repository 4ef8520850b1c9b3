#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "analysis/install/SmartMaskManifest.h"

namespace mirovan {

// Downloads one model file to its place. The bytes go to a hidden file beside the
// destination, are flushed to disk and renamed into place, so a download that does not
// complete never leaves a partial file at the destination.
class SmartMaskFileFetcher {
public:
    // `expectedSize`: the manifest's size; a longer body is cut off there as too large.
    SmartMaskFileFetcher(std::filesystem::path destination, std::int64_t expectedSize,
                         std::function<void(std::int64_t)> progress, SmartMaskServer server);

    // Returns once the file lies at the destination. Fails with the transfer's
    // TransferError, a SmartMaskDownloadError for an HTTP status outside 2xx, the file
    // system's error, or CancelledError when `stop` was requested after the file arrived
    // (the file then stays).
    void run(const std::string& address, std::stop_token stop);

private:
    std::filesystem::path m_destination;
    std::int64_t m_expectedSize;
    std::function<void(std::int64_t)> m_progress;
    SmartMaskServer m_server;
};

struct FileDigest {
    std::string sha256;  // lower-case hexadecimal
    std::int64_t bytesRead = 0;
};

// Streams the file through SHA-256 in 1 MiB reads. Throws std::system_error.
FileDigest sha256OfFile(const std::filesystem::path& file);

// The file is exactly the one the entry describes (size and digest); never throws.
bool isSmartMaskFileIntact(const std::filesystem::path& file, const SmartMaskManifestFile& entry);

}  // namespace mirovan
