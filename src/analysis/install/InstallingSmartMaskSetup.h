#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/install/SmartMaskManifest.h"
#include "analysis/install/SmartMaskModelLoading.h"
#include "analysis/install/SmartMaskSetup.h"
#include "platform/core/Completion.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// The smart-mask setup that downloads the models from the model server, installs them
// through the staging folder and loads them. Lives on the main executor; the manifest,
// the file work and the loading run on `workers`.
class InstallingSmartMaskSetup final : public SmartMaskSetup,
                                       public std::enable_shared_from_this<InstallingSmartMaskSetup> {
public:
    static std::shared_ptr<InstallingSmartMaskSetup> make(MainExecutor& main, Executor& workers,
                                                          SmartMaskServer server,
                                                          std::shared_ptr<SmartMaskModelLoading> models);

    void install(bool redownload) override;
    void installFromFolder(const std::filesystem::path& folder) override;
    void setServerAddress(const std::string& address) override;
    void cancel() override;
    Task<void> checkForUpdate() override;
    std::int64_t expectedBytes() const override;
    Task<void> loadModels() override;

    InstallingSmartMaskSetup(MainExecutor& main, Executor& workers, SmartMaskServer server,
                             std::shared_ptr<SmartMaskModelLoading> models);
    ~InstallingSmartMaskSetup() override;

private:
    // A run is stopped by its own stop source rather than by its task's handle, so that
    // even a run cancelled before it began still reports its end to the next one.
    struct Run {
        std::uint64_t id = 0;
        std::stop_source stop;
        Completion<void> ended;
    };
    struct SharedLoad {
        std::vector<Completion<void>> waiters;
    };

    // One run from `source`: the model server, or a folder in its place.
    void startRun(SmartMaskServer source, bool fresh);
    static Task<void> runInstall(std::weak_ptr<InstallingSmartMaskSetup> weak, std::optional<Completion<void>> previous,
                                 Run run, SmartMaskServer source, bool fresh);
    static Task<void> fetchUpdate(std::weak_ptr<InstallingSmartMaskSetup> weak, std::int64_t installedVersion);
    static Task<void> runLoad(std::weak_ptr<InstallingSmartMaskSetup> weak, std::shared_ptr<SharedLoad> load);
    void reportProgress(std::uint64_t runId, std::int64_t received, std::int64_t total);
    void finishInstall(std::uint64_t runId);
    void endRun(std::uint64_t runId, const std::exception_ptr& error);

    MainExecutor& m_main;
    Executor& m_workers;
    SmartMaskServer m_server;
    const std::shared_ptr<SmartMaskModelLoading> m_models;
    std::optional<Run> m_task;
    std::optional<std::uint64_t> m_run;
    std::uint64_t m_lastRunId = 0;
    std::shared_ptr<SharedLoad> m_loading;
    bool m_hasCheckedForUpdate = false;
};

}  // namespace mirovan
