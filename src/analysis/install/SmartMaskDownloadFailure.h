#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace mirovan {

// Why the smart-mask models could not be downloaded; `sentence` is shown word for word.
struct SmartMaskDownloadFailure {
    enum class Kind { noRoom, offline, unreachable, missingOnServer, badManifest, damaged, failed };
    Kind kind = Kind::failed;
    std::int64_t needed = 0;  // bytes, for noRoom; 0 when not known

    std::string sentence() const;
    friend bool operator==(const SmartMaskDownloadFailure& a, const SmartMaskDownloadFailure& b) {
        return a.kind == b.kind && (a.kind != Kind::noRoom || a.needed == b.needed);
    }

    // 403, 404 and 410 mean the files are gone; any other status outside 2xx, that the
    // server cannot be reached.
    static SmartMaskDownloadFailure forHTTPStatus(long status);
    // The failure to show for any error of an install run (a cancellation is told apart
    // before this).
    static SmartMaskDownloadFailure from(const std::exception_ptr& error);
};

// Thrown as itself by the install steps.
struct SmartMaskDownloadError : std::exception {
    explicit SmartMaskDownloadError(SmartMaskDownloadFailure f) : failure(f), text(f.sentence()) {}
    const char* what() const noexcept override { return text.c_str(); }
    SmartMaskDownloadFailure failure;
    std::string text;
};

// "52.1 MB": a file size in decimal units, as file managers write it.
std::string formatFileSize(std::int64_t bytes);

}  // namespace mirovan
