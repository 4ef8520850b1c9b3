#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/import/ImportedVideo.h"
#include "media/import/VideoImporter.h"
#include "platform/core/AnalyticsEvent.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QWidget;

namespace mirovan {

// The one way the interface imports a screen recording: choose a file, probe it, hold it
// while the import sheet shows it, import it into the projects folder and hand the new
// bundle on. Main thread; probing and importing run on the background executor while
// the flow waits. Failures end up in `failure`, never thrown.
class VideoImportFlow {
public:
    struct Services {
        MainExecutor& main;
        Executor& background;
        AnalyticsCapture capture;
        std::filesystem::path projectsFolder;
    };

    // `importer` is called once per import (the look of that moment); `onImported` after
    // every successful one with the bundle's path.
    VideoImportFlow(Services services, std::function<VideoImporter()> importer,
                    std::function<void(const std::filesystem::path&)> onImported);
    ~VideoImportFlow();
    VideoImportFlow(const VideoImportFlow&) = delete;
    VideoImportFlow& operator=(const VideoImportFlow&) = delete;

    // The probed video waiting for confirmation (the sheet shows while it is set);
    // setting it to none is cancelling the sheet. Notifies on every assignment.
    const std::optional<ImportedVideo>& pending() const { return m_pending; }
    void setPending(std::optional<ImportedVideo> video);
    const VideoImportOptions& options() const { return m_options; }
    void setOptions(VideoImportOptions options);
    // True while at least one import runs.
    bool isImporting() const { return m_running > 0; }
    // The last failure's message; the window showing it clears it.
    const std::optional<std::string>& failure() const { return m_failure; }
    void setFailure(std::optional<std::string> failure);
    // Told after any of the above changed.
    Signal<>& changed() { return m_changed; }

    // Shows the open panel (movies the readers play), then opens the chosen file.
    void chooseVideo(QWidget* parent);
    // Probes the file and makes it pending, with the matching iPhone and zooms suggested.
    Task<void> open(std::filesystem::path url);
    // Probes and imports at once, without the sheet.
    Task<void> importNow(std::filesystem::path url);
    Task<void> runImport(ImportedVideo video, VideoImportOptions options);
    // Runs one of the tasks above (a drop's open or immediate import) as the flow's own:
    // it stops when the flow ends, so no import holds a worker once the program quits.
    void start(Task<void> task);
    // Imports the pending video with the current options, then clears it; does nothing
    // while the import it started still runs.
    void confirm();
    // Stops the import `confirm` started: its bundle is removed and the sheet closes
    // without a failure.
    void cancelImport();

    // Made at creation: a fresh importer per import, and what follows a successful one.
    const std::function<VideoImporter()> importer;
    const std::function<void(const std::filesystem::path&)> onImported;

    // The options a freshly probed video starts with.
    static VideoImportOptions optionsFor(const ImportedVideo& video);

private:
    using Self = std::weak_ptr<VideoImportFlow*>;
    static Task<std::optional<ImportedVideo>> probe(Self self, std::filesystem::path url);
    static Task<void> openVideo(Self self, std::filesystem::path url);
    static Task<void> importVideoNow(Self self, std::filesystem::path url);
    static Task<void> importVideo(Self self, ImportedVideo video, VideoImportOptions options);
    static Task<void> confirmVideo(Self self, ImportedVideo video, VideoImportOptions options);
    void setRunning(int running);

    Services m_services;
    std::optional<ImportedVideo> m_pending;
    VideoImportOptions m_options;
    int m_running = 0;
    std::optional<std::string> m_failure;
    Signal<> m_changed;
    std::vector<TaskHandle> m_tasks;
    TaskHandle m_confirmed;
    std::shared_ptr<VideoImportFlow*> m_self;
};

}  // namespace mirovan
