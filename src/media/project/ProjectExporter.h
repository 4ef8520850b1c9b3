#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/project/ExportSettings.h"
#include "media/project/ExportSummary.h"
#include "media/project/ProjectBundle.h"
#include "media/scene/BackgroundPictureSource.h"
#include "model/project/edit/CompressionTarget.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/AnalyticsEvent.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

class DeviceFrameService;
class ExportJob;

// Turns a project bundle into a movie in the export folder, and can then make a smaller
// copy of it. One main-thread object with a state the interface watches; at most one
// export or compression at a time (requests while one runs are ignored). The main
// thread reads the project and what the frame service and the pictures hold, and
// checks the sizes; the renderer is built and the frames rendered and written on the
// background executor, which reports back to the main thread. Destroying the exporter
// shuts it down.
class ProjectExporter {
public:
    struct State {
        enum class Kind { idle, exporting, compressing, finished, failed };
        Kind kind = Kind::idle;
        double progress = 0;         // exporting: 0 up to below 1
        std::filesystem::path url;   // compressing, finished
        std::string message;         // failed: why; finished: what the movie lacks, or empty

        static State idle() { return {}; }
        static State exporting(double progress) { return {Kind::exporting, progress, {}, {}}; }
        static State compressing(std::filesystem::path url) { return {Kind::compressing, 0, std::move(url), {}}; }
        static State finished(std::filesystem::path url, std::string warning = {}) {
            return {Kind::finished, 0, std::move(url), std::move(warning)};
        }
        static State failed(std::string message) { return {Kind::failed, 0, {}, std::move(message)}; }
        bool isBusy() const { return kind == Kind::exporting || kind == Kind::compressing; }

        friend bool operator==(const State&, const State&) = default;
    };

    // What every exporter of the application shares.
    struct Services {
        MainExecutor& main;
        Executor& background;
        // Where movies go ("Mirovan" in the videos folder); created when needed.
        std::filesystem::path exportFolder;
        AnalyticsCapture capture;
        // Show a file in the file manager, and open it with its application.
        std::function<void(const std::filesystem::path&)> reveal;
        std::function<void(const std::filesystem::path&)> open;
    };

    // `onFinish` may be empty.
    ProjectExporter(Services services, std::function<void(const ExportSummary&)> onFinish);
    ~ProjectExporter();
    ProjectExporter(const ProjectExporter&) = delete;
    ProjectExporter& operator=(const ProjectExporter&) = delete;

    const State& state() const { return m_state.get(); }
    [[nodiscard]] Connection observeState(std::function<void(const State&)> onChange) {
        return m_state.observe(std::move(onChange));
    }
    // The single writer of the state; callers use it to return a finished or failed
    // exporter to idle.
    void setState(State state) { m_state.set(std::move(state)); }

    // Starts an export and returns at once. Without `edits` the bundle's project.json is
    // exported. `backdrop` gives the wallpaper and custom picture of the export's look.
    void exportProject(const ProjectBundle& bundle, std::optional<ProjectEdits> edits, ExportSettings settings,
                       DeviceFrameService& frames, BackgroundPictureSource& backdrop);
    // Makes a compressed copy of the finished movie; nothing unless finished.
    void compress(CompressionTarget target);
    // Stops the running export or compression ("Cancel Export").
    void cancel();
    // Cancels what runs and blocks until the export's background work has ended (at most
    // the frame in flight), its movie removed: for an owner about to go, since nothing of
    // the export may draw on once its window, or the application, is gone.
    void shutDown();
    void revealResult();
    void openResult();

    // From any thread: the export's progress, applied on the main thread unless the
    // state is no longer exporting or compressing by then.
    void reportProgress(double progress);

    // The first of "name.ext", "name 2.ext", "name 3.ext", … free in `folder`.
    static std::filesystem::path uniqueURL(const std::filesystem::path& folder, const std::string& name,
                                           const std::string& extension);

    // Called on the main thread after each successful export.
    std::function<void(const ExportSummary&)> onFinish;

private:
    struct Prepared;
    struct Running;

    Prepared prepare(const ProjectBundle& bundle, std::optional<ProjectEdits> edits, ExportSettings settings,
                     DeviceFrameService& frames, BackgroundPictureSource& backdrop);
    // The renderer and the movie's writer: the costly part of starting, off the main thread.
    static std::shared_ptr<ExportJob> makeJob(Prepared& prepared);
    void replaceTask(TaskHandle task);
    static void postProgress(const std::weak_ptr<ProjectExporter*>& self, MainExecutor* main, double progress);
    static Task<void> runExport(std::weak_ptr<ProjectExporter*> self, Executor* background,
                                std::shared_ptr<Prepared> prepared, std::shared_ptr<Running> running,
                                AnalyticsCapture capture);
    // Lets go of what a cancelled export leaves: its movie at once, its encoder on the
    // background executor.
    static void discardCancelled(std::shared_ptr<ExportJob> job, Executor& background);
    static Task<void> runCompression(std::weak_ptr<ProjectExporter*> self, Executor* background,
                                     std::filesystem::path url, CompressionTarget target);

    Services m_services;
    Observed<State> m_state;
    TaskHandle m_task;
    std::shared_ptr<Running> m_running;
    // Tasks hold this weakly: gone means the exporter is gone.
    std::shared_ptr<ProjectExporter*> m_self;
};

}  // namespace mirovan
