#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "analysis/install/SmartMaskDownloadFailure.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The models could not be loaded (the editor says so in its own words).
struct SmartMaskLoadError : std::runtime_error {
    SmartMaskLoadError() : std::runtime_error("The smart-mask models could not be loaded.") {}
};

// Where the download of the models stands.
struct SmartMaskSetupPhase {
    enum class Kind { idle, checking, downloading, failed };
    Kind kind = Kind::idle;
    std::int64_t received = 0;  // while downloading
    std::int64_t total = 0;
    std::optional<SmartMaskDownloadFailure> failure{};  // when failed
    friend bool operator==(const SmartMaskSetupPhase&, const SmartMaskSetupPhase&) = default;
};

// A newer version of the models than the installed one.
struct SmartMaskUpdate {
    std::int64_t version = 0;
    std::int64_t bytes = 0;
    friend bool operator==(const SmartMaskUpdate&, const SmartMaskUpdate&) = default;
};

// The one installer and loader of the smart-mask models, observed by the editor and its
// inspector. Main thread only.
class SmartMaskSetup {
public:
    static constexpr std::int64_t kDefaultDownloadBytes = 52'100'000;

    virtual ~SmartMaskSetup() = default;

    const Observed<SmartMaskSetupPhase>& phase() const { return m_phase; }
    // The models are on this computer.
    const Observed<bool>& isInstalled() const { return m_isInstalled; }
    // The installed models are being loaded for use.
    const Observed<bool>& isPreparing() const { return m_isPreparing; }
    // Loading the installed models failed; the download card's Try Again and Dismiss clear it.
    const Observed<bool>& loadFailed() const { return m_loadFailed; }
    void clearLoadFailure() { m_loadFailed.set(false); }
    // A newer version on offer; the update note's close control drops it.
    const Observed<std::optional<SmartMaskUpdate>>& update() const { return m_update; }
    void dismissUpdate() { m_update.set(std::nullopt); }
    // The model server's base address ("https://…/"); empty while none is named.
    const Observed<std::string>& serverAddress() const { return m_serverAddress; }

    // Downloads and installs the models (afresh when `redownload`); nothing while a
    // download or check runs.
    virtual void install(bool redownload) = 0;
    // Installs the models from a folder that holds what the model server serves
    // ("edgetam/v1/manifest.json" and its files), checked and installed as a download is.
    virtual void installFromFolder(const std::filesystem::path& folder) = 0;
    // Names the model server later downloads and update checks ask.
    virtual void setServerAddress(const std::string& address) = 0;
    // Ends a running download; the phase goes back to idle.
    virtual void cancel() = 0;
    // Looks for a newer version, at most once per run and only when installed.
    virtual Task<void> checkForUpdate() = 0;
    // Bytes a download will take.
    virtual std::int64_t expectedBytes() const = 0;
    // Makes sure the models are loaded for picking and following; several callers during
    // one load share it. Fails with SmartMaskLoadError whatever went wrong.
    virtual Task<void> loadModels() = 0;

protected:
    Observed<SmartMaskSetupPhase> m_phase;
    Observed<bool> m_isInstalled{false};
    Observed<bool> m_isPreparing{false};
    Observed<bool> m_loadFailed{false};
    Observed<std::optional<SmartMaskUpdate>> m_update;
    Observed<std::string> m_serverAddress;
};

}  // namespace mirovan
