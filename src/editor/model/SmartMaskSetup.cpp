/*
 * Words file sizes and download failures for the user, and provides the setup used where smart
 * masks can't be installed. Its install goes straight to a failed phase, whose failure the
 * sentences here can describe.
 */
#include "editor/model/SmartMaskSetup.h"

#include <cmath>

#include <fmt/format.h>

namespace mirovan {

std::string formatFileSize(std::int64_t bytes) {
    if (bytes <= 0)
        return "Zero KB";
    if (bytes < 1000)
        return bytes == 1 ? "1 byte" : fmt::format("{} bytes", bytes);
    // Units are decimal, in steps of 1000: 1,500,000 bytes reads "1.5 MB" and 2,000 bytes "2 KB".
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
        // The size is named only when it is known to be above zero; otherwise the general sentence
        // is used.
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
    return {};
}

void UnavailableSmartMaskSetup::install(bool) {
    const auto kind = m_phase.get().kind;
    // A phase that reports work under way is left as it is.
    if (kind == SmartMaskSetupPhase::Kind::downloading || kind == SmartMaskSetupPhase::Kind::checking)
        return;
    m_phase.set({SmartMaskSetupPhase::Kind::failed, 0, 0,
                 SmartMaskDownloadFailure{SmartMaskDownloadFailure::Kind::missingOnServer}});
}

// Returns to the default phase, which also clears an earlier failure.
void UnavailableSmartMaskSetup::cancel() { m_phase.set({}); }

// Finishes without touching the phase.
Task<void> UnavailableSmartMaskSetup::checkForUpdate() { co_return; }

}  // namespace mirovan
