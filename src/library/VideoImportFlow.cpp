/*
 * Takes a video file from choice to finished project: it is probed in the background, offered with
 * default options as the pending video, and imported once confirmed, or imported straight away by
 * importNow. State changes go through setters that notify the watchers. The work runs in static
 * coroutines that hold only a weak handle to the flow and look it up again after each wait,
 * because the flow may be destroyed meanwhile.
 */
#include "library/VideoImportFlow.h"

#include <QFileDialog>

#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kLog("VideoImportFlow");

// The movies the readers play, in either case (names on Linux are case-sensitive).
QStringList movieNamePatterns() {
    QStringList patterns;
    for (const std::string& extension : ImportedVideo::fileExtensions()) {
        const QString lower = QString::fromStdString(extension);
        // An extension "mov" gives both "*.mov" and "*.MOV".
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    }
    return patterns;
}

}  // namespace

VideoImportFlow::VideoImportFlow(Services services, std::function<VideoImporter()> importer,
                                 std::function<void(const std::filesystem::path&)> onImported)
    : importer(std::move(importer)),
      onImported(std::move(onImported)),
      m_services(std::move(services)),
      m_self(std::make_shared<VideoImportFlow*>(this)) {}

// The handle is dropped before the members are destroyed, so a coroutine that resumes from here on
// finds no flow and leaves it alone.
VideoImportFlow::~VideoImportFlow() { m_self.reset(); }

void VideoImportFlow::setPending(std::optional<ImportedVideo> video) {
    m_pending = std::move(video);
    m_changed.notify();
}

void VideoImportFlow::setOptions(VideoImportOptions options) {
    m_options = std::move(options);
    m_changed.notify();
}

void VideoImportFlow::setFailure(std::optional<std::string> failure) {
    if (failure == m_failure)
        return;
    m_failure = std::move(failure);
    m_changed.notify();
}

void VideoImportFlow::setRunning(int running) {
    // Imports can overlap, so they are counted; a new count that leaves isImporting as it was
    // notifies nobody.
    const bool was = isImporting();
    m_running = running;
    if (was != isImporting())
        m_changed.notify();
}

VideoImportOptions VideoImportFlow::optionsFor(const ImportedVideo& video) {
    return {IPhoneDisplay::matching(video.size.width, video.size.height), true};
}

void VideoImportFlow::start(Task<void> task) {
    // Finished handles are cleared at each start, which keeps the list from growing with every
    // import.
    std::erase_if(m_tasks, [](const TaskHandle& handle) { return handle.isDone(); });
    m_tasks.push_back(spawn(m_services.main, std::move(task)));
}

void VideoImportFlow::chooseVideo(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(QStringLiteral("Choose a screen recording from your phone"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
    dialog.setNameFilter(QStringLiteral("Movies (%1)").arg(movieNamePatterns().join(QLatin1Char(' '))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    start(open(dialog.selectedFiles().constFirst().toStdString()));
}

Task<void> VideoImportFlow::open(std::filesystem::path url) { return openVideo(m_self, std::move(url)); }

Task<void> VideoImportFlow::importNow(std::filesystem::path url) { return importVideoNow(m_self, std::move(url)); }

Task<void> VideoImportFlow::runImport(ImportedVideo video, VideoImportOptions options) {
    return importVideo(m_self, std::move(video), std::move(options));
}

void VideoImportFlow::confirm() {
    // The sheet stays up while its import runs; a second click is not a second import.
    if (!m_pending || !m_confirmed.isDone())
        return;
    // The video and options are passed as copies, so options changed while the import runs don't
    // affect it.
    m_confirmed = spawn(m_services.main, confirmVideo(m_self, *m_pending, m_options));
}

// Stops just the import confirmed from the sheet; tasks begun through start carry on.
void VideoImportFlow::cancelImport() { m_confirmed.cancel(); }

Task<std::optional<ImportedVideo>> VideoImportFlow::probe(Self self, std::filesystem::path url) {
    auto flow = self.lock();
    if (!flow)
        co_return std::nullopt;
    Executor& background = (*flow)->m_services.background;
    // The shared pointer holds the flow's address and doesn't keep the flow alive. Held across the
    // wait, it would let a later lock succeed on a flow already destroyed.
    flow.reset();
    std::string failure;
    try {
        auto load = [url] { return ImportedVideo::load(url); };
        co_return co_await runBlocking(background, load);
    } catch (const CancelledError&) {
        // Passed on ahead of the general handler, so a cancelled probe is not reported as a failed
        // import.
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    kLog.info("cannot import {}: {}", url.string(), failure);
    if (auto alive = self.lock())
        (*alive)->setFailure(failure);
    co_return std::nullopt;
}

// The options are set before the pending video, so whoever reacts to the video by showing a sheet
// finds the options that belong to it. A failed probe has already set the failure and ends here.
Task<void> VideoImportFlow::openVideo(Self self, std::filesystem::path url) {
    auto video = co_await probe(self, url);
    auto flow = self.lock();
    if (!video || !flow)
        co_return;
    (*flow)->setOptions(optionsFor(*video));
    (*flow)->setPending(std::move(video));
}

Task<void> VideoImportFlow::importVideoNow(Self self, std::filesystem::path url) {
    auto video = co_await probe(self, url);
    if (!video)
        co_return;
    // Nobody is asked on this route, so the defaults for the video's size are used as they are.
    const VideoImportOptions options = optionsFor(*video);
    co_await importVideo(self, std::move(*video), options);
}

Task<void> VideoImportFlow::importVideo(Self self, ImportedVideo video, VideoImportOptions options) {
    auto flow = self.lock();
    if (!flow)
        co_return;
    VideoImportFlow& model = **flow;
    model.setRunning(model.m_running + 1);
    // The importer and folder are copied out while the flow is known to exist; nothing of it is
    // touched during the wait.
    VideoImporter importer = model.importer();
    const std::filesystem::path folder = model.m_services.projectsFolder;
    flow.reset();
    std::optional<ProjectBundle> bundle;
    std::optional<std::string> failure;
    try {
        bundle = co_await importer.importVideo(std::move(video), std::move(options), folder);
    } catch (const CancelledError&) {
        // Cancelled by the user: the importer has removed what it made.
    } catch (const std::exception& error) {
        failure = error.what();
    }
    auto alive = self.lock();
    if (!alive)
        co_return;
    VideoImportFlow& after = **alive;
    if (bundle) {
        if (after.m_services.capture)
            after.m_services.capture("video_imported", {});
        after.onImported(bundle->url());
    } else if (failure) {
        after.setFailure(failure);
    }
    // Balances the increment above. Success, failure and cancellation all arrive here, since the
    // handlers don't rethrow; only a destroyed flow skips it.
    after.setRunning(after.m_running - 1);
}

Task<void> VideoImportFlow::confirmVideo(Self self, ImportedVideo video, VideoImportOptions options) {
    try {
        co_await importVideo(self, std::move(video), std::move(options));
    } catch (const CancelledError&) {
        // Cancelled from the sheet, which closes all the same.
    }
    // Clearing the pending video closes the sheet after a failure as well; the failure was set
    // earlier, inside importVideo.
    if (auto flow = self.lock())
        (*flow)->setPending(std::nullopt);
}

}  // namespace mirovan
