/*
 * Stands in for the installer without doing any work: requests are counted or listed and move the
 * phase, while the setters publish whatever state a test wants observers to see. Nothing advances
 * by itself, so after an install request the phase stays at checking until the test sets another
 * or cancel() resets it.
 */
#pragma once

#include <optional>
#include <vector>

#include "analysis/install/SmartMaskSetup.h"

namespace mirovan {

// A smart-mask installer whose state the test sets by hand; it records what it is asked.
class FakeSmartMaskSetup final : public SmartMaskSetup {
public:
    void install(bool redownload) override {
        installs.push_back(redownload);
        m_phase.set({SmartMaskSetupPhase::Kind::checking});
    }
    void installFromFolder(const std::filesystem::path& folder) override {
        folderInstalls.push_back(folder);
        m_phase.set({SmartMaskSetupPhase::Kind::checking});
    }
    void setServerAddress(const std::string& address) override { m_serverAddress.set(address); }
    void cancel() override {
        ++cancels;
        m_phase.set({});
    }
    Task<void> checkForUpdate() override {
        ++updateChecks;
        co_return;
    }
    std::int64_t expectedBytes() const override { return bytes; }
    // The attempt is counted before the check, so failed loads count too. The outcome depends on
    // setInstalled() alone; setLoadFailed() does not influence it, and a failure here does not set
    // that flag.
    Task<void> loadModels() override {
        ++loads;
        if (!m_isInstalled.get())
            throw SmartMaskLoadError();
        co_return;
    }

    void setPhase(SmartMaskSetupPhase phase) { m_phase.set(phase); }
    void setInstalled(bool installed) { m_isInstalled.set(installed); }
    void setPreparing(bool preparing) { m_isPreparing.set(preparing); }
    void setLoadFailed(bool failed) { m_loadFailed.set(failed); }
    // Passing nullopt withdraws an earlier offer.
    void offerUpdate(std::optional<SmartMaskUpdate> update) { m_update.set(update); }

    std::vector<bool> installs;  // the re-download flag of each request
    std::vector<std::filesystem::path> folderInstalls;
    int cancels = 0;
    int updateChecks = 0;
    int loads = 0;
    std::int64_t bytes = kDefaultDownloadBytes;
};

}  // namespace mirovan
