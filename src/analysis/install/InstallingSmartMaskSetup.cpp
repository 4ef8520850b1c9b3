/*
 * Drives installs, update checks and model loading as detached coroutines that hold the setup only
 * weakly and send blocking work to the workers. An install goes from startRun to runInstall, which
 * fetches the manifest, installs the files and ends in finishInstall or endRun. m_run names the
 * run that may change the phase, while m_task keeps the latest run, even a cancelled or finished
 * one, so that the next can wait for its end. Loading is separate: callers of loadModels share one
 * runLoad through a list of waiters.
 */
#include "analysis/install/InstallingSmartMaskSetup.h"

#include "analysis/install/SmartMaskStagedInstall.h"
#include "analysis/install/TransferError.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

constexpr double kStaleStagingSeconds = 604800;  // a week

// Rethrowing is the way to learn the type behind an exception_ptr, which must not be null here. A
// stop surfaces either as CancelledError, from the checks between steps, or as a TransferError
// with the code cancelled, from a transfer that was under way.
bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return true;
    } catch (const TransferError& e) {
        return e.code() == TransferError::Code::cancelled;
    } catch (...) {
        return false;
    }
}

// A run starts its file work only once the run before it has ended, so that no two runs
// ever work on the files at once.
Task<void> endOf(Completion<void> run) { co_await run.wait(); }

// A version.json that is missing, unreadable or malformed gives nullopt, which checkForUpdate
// takes as having nothing to compare with.
std::optional<SmartMaskInstalledVersion> readInstalledVersion(const std::filesystem::path& folder) {
    try {
        return decodeJsonDocument<SmartMaskInstalledVersion>("version.json",
                                                             readRegularFile(ConfinedPath(folder, "version.json"), 1 << 16));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The setup must be owned by a shared_ptr: runs and loads start from weak_from_this, which is
// empty otherwise, and they would take the setup for destroyed.
std::shared_ptr<InstallingSmartMaskSetup> InstallingSmartMaskSetup::make(MainExecutor& main, Executor& workers,
                                                                         SmartMaskServer server,
                                                                         std::shared_ptr<SmartMaskModelLoading> models) {
    return std::make_shared<InstallingSmartMaskSetup>(main, workers, std::move(server), std::move(models));
}

InstallingSmartMaskSetup::InstallingSmartMaskSetup(MainExecutor& main, Executor& workers, SmartMaskServer server,
                                                   std::shared_ptr<SmartMaskModelLoading> models)
    : m_main(main), m_workers(workers), m_server(std::move(server)), m_models(std::move(models)) {
    m_isInstalled.set(m_models->isInstalled());
    m_serverAddress.set(m_server.baseAddress);
    // Without installed models a half-finished first download is kept, whatever its age,
    // so that it resumes.
    if (m_isInstalled.get())
        removeStaleSmartMaskStaging(m_models->folder(), kStaleStagingSeconds);
}

// Asks the last run to stop without waiting for it. The run holds its own copies of what it needs,
// but it refers to both executors, which therefore have to outlive it.
InstallingSmartMaskSetup::~InstallingSmartMaskSetup() {
    if (m_task)
        m_task->stop.request_stop();
}

void InstallingSmartMaskSetup::install(bool redownload) { startRun(m_server, redownload); }

// The folder serves this run alone; m_server stays as it is for later installs and update checks.
void InstallingSmartMaskSetup::installFromFolder(const std::filesystem::path& folder) {
    SmartMaskServer source;
    source.localFolder = folder;
    startRun(std::move(source), false);
}

// A run or check already started keeps the server it copied, so the new address counts from the
// next one.
void InstallingSmartMaskSetup::setServerAddress(const std::string& address) {
    m_server.baseAddress = address;
    m_serverAddress.set(address);
}

// Does nothing while a run is checking or downloading. After a cancel the phase is idle although
// the old run may still be at work, so a new run can start at once and then waits for the old
// one's end.
void InstallingSmartMaskSetup::startRun(SmartMaskServer source, bool redownload) {
    using Kind = SmartMaskSetupPhase::Kind;
    const Kind kind = m_phase.get().kind;
    if (kind == Kind::checking || kind == Kind::downloading)
        return;
    m_phase.set({Kind::checking});
    // Has to be taken before m_task is overwritten below, or the new run could not wait for the
    // old one.
    std::optional<Completion<void>> previous;
    if (m_task)
        previous = m_task->ended;
    Run run;
    run.id = ++m_lastRunId;
    m_run = run.id;
    // The copy shares its stop state with the run handed to the coroutine, so a stop requested
    // through m_task reaches it.
    m_task = run;
    spawn(m_main, runInstall(weak_from_this(), previous, std::move(run), std::move(source), redownload)).detach();
}

// Clearing m_run makes late reports of the stopped run count for nothing: if run 3 is cancelled
// and run 4 started, progress posted by 3 no longer matches. m_task stays, since run 4 must still
// wait for 3 to end.
void InstallingSmartMaskSetup::cancel() {
    if (m_task)
        m_task->stop.request_stop();
    m_run.reset();
    m_phase.set({});
}

// Each way out has to complete run.ended, or the next run would wait forever. The setup is locked
// only between the waits and released before each long step, so a running install does not keep it
// alive.
Task<void> InstallingSmartMaskSetup::runInstall(std::weak_ptr<InstallingSmartMaskSetup> weak,
                                                std::optional<Completion<void>> previous, Run run,
                                                SmartMaskServer source, bool fresh) {
    const std::stop_token stop = run.stop.get_token();
    const std::uint64_t runId = run.id;
    const auto stopIfCancelled = [&stop] {
        if (stop.stop_requested())
            throw CancelledError();
    };
    std::exception_ptr error;
    try {
        if (previous)
            co_await endOf(*previous);
        stopIfCancelled();
        std::shared_ptr<InstallingSmartMaskSetup> self = weak.lock();
        if (!self)
            throw CancelledError();
        Executor& workers = self->m_workers;
        MainExecutor& main = self->m_main;
        const SmartMaskServer server = std::move(source);
        const std::shared_ptr<SmartMaskModelLoading> models = self->m_models;
        self.reset();
        const std::filesystem::path folder = models->folder();
        // Comes after the wait for the previous run, which might still be writing to the staging
        // folder.
        if (fresh) {
            auto removeStaging = [folder] { removeSmartMaskStaging(folder); };
            co_await runBlocking(workers, removeStaging);
        }
        auto fetch = [server, models, stop] { return fetchSmartMaskManifest(server, models->requiredFiles(), stop); };
        const SmartMaskManifest manifest = co_await runBlocking(workers, fetch);
        stopIfCancelled();
        self = weak.lock();
        if (!self || self->m_run != runId) {
            // This return skips the end of the function, so the run's end is reported here.
            run.ended.setValue();
            co_return;
        }
        // 0 stands for an unknown total; expectedBytes then looks elsewhere.
        const std::int64_t total = manifest.totalBytes().value_or(0);
        self->m_phase.set({SmartMaskSetupPhase::Kind::downloading, 0, total});
        self.reset();
        auto installFiles = [weak, &main, server, models, manifest, runId, total, stop] {
            // Called on a worker, while the phase belongs to the main executor, hence the post.
            // The setup may be gone by the time it runs.
            const auto report = [&](std::int64_t received) {
                main.post([weak, runId, received, total] {
                    if (const auto setup = weak.lock())
                        setup->reportProgress(runId, received, total);
                });
            };
            // The swap of files goes through models->replaceFiles rather than being run directly
            // by the installer.
            const SmartMaskInstallTarget target{
                models->folder(), [models](const std::function<void()>& swap) { models->replaceFiles(swap); }};
            installSmartMaskFiles(target, server, manifest.version, manifest.files, report, stop);
        };
        co_await runBlocking(workers, installFiles);
        // There is no check for a stop here: files that were installed just as the user cancelled
        // still have to be reported as installed.
        if (const auto setup = weak.lock())
            setup->finishInstall(runId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (const auto setup = weak.lock())
            setup->endRun(runId, error);
    }
    // Comes last, so that the next run starts its work only after this one has reported its
    // outcome.
    run.ended.setValue();
}

// Posted reports can arrive after the run has ended or been cancelled, and are then dropped. The
// count never goes back: at 500 of 2000, reports of 400 and of 500 again are ignored, and 501 is
// shown.
void InstallingSmartMaskSetup::reportProgress(std::uint64_t runId, std::int64_t received, std::int64_t total) {
    const SmartMaskSetupPhase& phase = m_phase.get();
    if (m_run != runId || phase.kind != SmartMaskSetupPhase::Kind::downloading)
        return;
    if (received < phase.received || (received == phase.received && total == phase.total))
        return;
    m_phase.set({SmartMaskSetupPhase::Kind::downloading, received, total});
}

// The installed state is refreshed even for a run that was cancelled meanwhile, because its files
// are in place. Only the phase is left to the run that m_run names.
void InstallingSmartMaskSetup::finishInstall(std::uint64_t runId) {
    m_update.set(std::nullopt);
    m_loadFailed.set(false);
    m_isInstalled.set(m_models->isInstalled());
    if (m_run == runId) {
        m_run.reset();
        m_phase.set({});
    }
}

// After a cancel or a newer start the phase is no longer this run's to change, so its error is
// dropped. A cancellation returns to idle instead of showing a failure.
void InstallingSmartMaskSetup::endRun(std::uint64_t runId, const std::exception_ptr& error) {
    if (m_run != runId)
        return;
    m_run.reset();
    if (isCancellation(error))
        m_phase.set({});
    else
        m_phase.set({SmartMaskSetupPhase::Kind::failed, 0, 0, SmartMaskDownloadFailure::from(error)});
}

// Takes the best figure at hand: the running download's total if known, then the size of the
// offered update, then the default.
std::int64_t InstallingSmartMaskSetup::expectedBytes() const {
    const SmartMaskSetupPhase& phase = m_phase.get();
    if (phase.kind == SmartMaskSetupPhase::Kind::downloading && phase.total > 0)
        return phase.total;
    if (m_update.get())
        return m_update.get()->bytes;
    return kDefaultDownloadBytes;
}

Task<void> InstallingSmartMaskSetup::checkForUpdate() {
    if (m_hasCheckedForUpdate || !m_isInstalled.get())
        co_return;
    const std::optional<SmartMaskInstalledVersion> installed = readInstalledVersion(m_models->folder());
    if (!installed)
        co_return;
    // Set only once a version was read, so a call made before that leaves the check open for
    // later. Set before the fetch starts, so that a second call does not start another.
    m_hasCheckedForUpdate = true;
    // The one check of the process runs on its own, whatever becomes of the caller.
    spawn(m_main, fetchUpdate(weak_from_this(), installed->version)).detach();
}

Task<void> InstallingSmartMaskSetup::fetchUpdate(std::weak_ptr<InstallingSmartMaskSetup> weak,
                                                 std::int64_t installedVersion) {
    std::shared_ptr<InstallingSmartMaskSetup> self = weak.lock();
    if (!self)
        co_return;
    Executor& workers = self->m_workers;
    const SmartMaskServer server = self->m_server;
    const std::shared_ptr<SmartMaskModelLoading> models = self->m_models;
    self.reset();
    auto fetch = [server, models](std::stop_token stop) -> std::optional<SmartMaskManifest> {
        try {
            return fetchSmartMaskManifest(server, models->requiredFiles(), std::move(stop));
        } catch (const std::exception&) {
            return std::nullopt;  // no retry in this run of the program
        }
    };
    const std::optional<SmartMaskManifest> manifest = co_await runBlocking(workers, fetch);
    self = weak.lock();
    // Only a higher version is offered: with 3 installed, a manifest of 4 sets the update and one
    // of 3 does not.
    if (self && manifest && installedVersion < manifest->version)
        self->m_update.set(SmartMaskUpdate{manifest->version, manifest->totalBytes().value_or(0)});
}

// The first caller starts the load and later ones join it, each with a Completion of its own. A
// caller that is cancelled leaves with CancelledError while the load goes on for the others; other
// errors become SmartMaskLoadError. After the wait only locals are used, so the setup need not
// exist any more.
Task<void> InstallingSmartMaskSetup::loadModels() {
    if (m_models->hasLoaded())
        co_return;
    if (!m_isInstalled.get())
        throw SmartMaskLoadError();
    if (!m_loading) {
        m_loading = std::make_shared<SharedLoad>();
        spawn(m_main, runLoad(weak_from_this(), m_loading)).detach();
    }
    Completion<void> loaded;
    m_loading->waiters.push_back(loaded);
    m_isPreparing.set(true);
    m_loadFailed.set(false);
    bool failed = false;
    try {
        co_await loaded.wait();
    } catch (const CancelledError&) {
        throw;
    } catch (...) {
        failed = true;
    }
    if (failed)
        throw SmartMaskLoadError();
}

// Holds the SharedLoad itself, so the waiters are answered even if the setup is destroyed during
// the load.
Task<void> InstallingSmartMaskSetup::runLoad(std::weak_ptr<InstallingSmartMaskSetup> weak,
                                             std::shared_ptr<SharedLoad> load) {
    std::shared_ptr<InstallingSmartMaskSetup> self = weak.lock();
    if (!self)
        co_return;
    Executor& workers = self->m_workers;
    const std::shared_ptr<SmartMaskModelLoading> models = self->m_models;
    self.reset();
    std::exception_ptr error;
    try {
        auto loadModels = [models] { models->load(); };
        co_await uncancellable(runBlocking(workers, loadModels));
    } catch (...) {
        error = std::current_exception();
    }
    // The clean-up stands outside the handler because co_await is not allowed inside a catch
    // block.
    if (error) {
        auto removeCompiled = [models] { models->removeCompiled(); };
        co_await uncancellable(runBlocking(workers, removeCompiled));
    }
    // Once for every caller that waited on this load.
    if ((self = weak.lock())) {
        if (error) {
            // Asked again after removeCompiled, since a failed load may have changed what counts
            // as installed.
            self->m_isInstalled.set(models->isInstalled());
            self->m_loadFailed.set(true);
        }
        // Cleared before the waiters are answered, so a caller that tries again at once starts a
        // new load instead of joining this finished one.
        if (self->m_loading == load) {
            self->m_loading.reset();
            self->m_isPreparing.set(false);
        }
    }
    for (Completion<void>& waiter : load->waiters) {
        if (error)
            waiter.setException(error);
        else
            waiter.setValue();
    }
}

}  // namespace mirovan
