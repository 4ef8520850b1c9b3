/*
 * Reduces whatever ended an install to one of a few kinds and words each kind for the user.
 * SmartMaskDownloadFailure::from sorts the exception by type, with forTransfer and outOfSpaceOr
 * choosing the kind for network and file errors, and sentence turns the result into text, using
 * formatFileSize for the space needed.
 */
#include "analysis/install/SmartMaskDownloadFailure.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "analysis/install/TransferError.h"
#include "platform/core/AtomicFile.h"

namespace mirovan {

// Units step by 1000, with more decimals for larger ones: 999 gives "999 bytes", 2400 "2 KB",
// 52100000 "52.1 MB" and 1234567890 "1.23 GB". Zero and negative counts both read "Zero KB".
std::string formatFileSize(std::int64_t bytes) {
    if (bytes <= 0)
        return "Zero KB";
    if (bytes < 1000)
        return bytes == 1 ? "1 byte" : fmt::format("{} bytes", bytes);
    const double value = static_cast<double>(bytes);
    if (value < 1e6)
        return fmt::format("{:.0f} KB", value / 1e3);
    if (value < 1e9)
        return fmt::format("{:.1f} MB", value / 1e6);
    return fmt::format("{:.2f} GB", value / 1e9);
}

std::string SmartMaskDownloadFailure::sentence() const {
    switch (kind) {
    case Kind::noRoom:
        // With needed at 52100000 the text asks for 52.1 MB; 0 means the amount is unknown and
        // selects the sentence without a figure.
        if (needed > 0)
            return "Not enough free space. Installing needs " + formatFileSize(needed) +
                   " free. Free up some space and try again.";
        return "Not enough free space on this computer. Free up some space and try again.";
    case Kind::offline: return "You're offline. Connect to the internet and try again.";
    case Kind::unreachable: return "Can't reach the download server right now. Try again in a little while.";
    case Kind::missingOnServer: return "The smart mask download isn't available right now. Try again later.";
    case Kind::badManifest: return "The download list from the server couldn't be read. Try again later.";
    case Kind::damaged: return "A downloaded file was damaged on the way. Try again.";
    case Kind::failed: return "The download stopped. Try again.";
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return {};
}

// Meant for refused statuses only: a 200 passed in would come out as unreachable, just as a 500
// does.
SmartMaskDownloadFailure SmartMaskDownloadFailure::forHTTPStatus(long status) {
    if (status == 403 || status == 404 || status == 410)
        return {Kind::missingOnServer};
    return {Kind::unreachable};
}

namespace {

// Groups codes by what the user can do about them: no network gives offline, a server that does
// not answer properly gives unreachable, and an answer that is malformed or too long gives
// damaged.
SmartMaskDownloadFailure forTransfer(TransferError::Code code) {
    using Code = TransferError::Code;
    using Kind = SmartMaskDownloadFailure::Kind;
    switch (code) {
    case Code::notConnected:
    case Code::connectionLost: return {Kind::offline};
    case Code::cannotFindHost:
    case Code::cannotConnect:
    case Code::timedOut:
    case Code::secureConnectionFailed:
    case Code::certificateUntrusted: return {Kind::unreachable};
    case Code::badServerResponse:
    case Code::tooLarge: return {Kind::damaged};
    case Code::insecureAddress:
    case Code::cancelled:
    case Code::other: return {Kind::failed};
    }
    return {Kind::failed};
}

// A full disk is known only by its error code, not by the amount missing, so needed stays 0. Other
// codes give the default kind, failed.
SmartMaskDownloadFailure outOfSpaceOr(int code) {
    return code == ENOSPC ? SmartMaskDownloadFailure{SmartMaskDownloadFailure::Kind::noRoom, 0}
                          : SmartMaskDownloadFailure{};
}

}  // namespace

// A SmartMaskDownloadError already carries its failure, including the bytes needed, and passes
// unchanged. Null is answered first because it must not be rethrown; unknown types end as failed.
SmartMaskDownloadFailure SmartMaskDownloadFailure::from(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const SmartMaskDownloadError& e) {
        return e.failure;
    } catch (const TransferError& e) {
        return forTransfer(e.code());
    } catch (const FileWriteError& e) {
        return outOfSpaceOr(e.code);
    } catch (const std::system_error& e) {  // filesystem_error too
        return outOfSpaceOr(e.code().value());
    } catch (...) {
        return {};
    }
}

}  // namespace mirovan
