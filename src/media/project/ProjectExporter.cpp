/*
 * Turns a project bundle into a movie file and can afterwards make a compressed copy of it.
 * exportProject reads and checks its input on the calling thread, then spawns runExport, a
 * coroutine that builds and runs the job on the background executor and turns its outcome into the
 * exporter's state. The coroutines reach the exporter only through a weak pointer to m_self, so it
 * may be destroyed before they end. Running, shared by both sides, settles which of them takes the
 * job. An export starts only when the state is not busy, and a compression only from a finished
 * one.
 */
#include "media/project/ProjectExporter.h"

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <stdexcept>

#include "media/project/ExportFrames.h"
#include "media/project/ExportJob.h"
#include "media/project/MediaError.h"
#include "media/project/ProjectRenderer.h"
#include "media/project/VideoCompressor.h"
#include "media/scene/RecordingError.h"
#include "media/scene/RenderGeometry.h"
#include "model/look/CanvasAspectTitle.h"
#include "model/project/edit/EditLimits.h"
#include "platform/core/ErrorSentence.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/PostedResult.h"
#include "platform/core/SerialExecutor.h"

namespace mirovan {

namespace {

const LogCategory kProjectExporterLog("ProjectExporter");

// Beyond this the encoders refuse, and the pictures alone would take gigabytes.
constexpr int kLargestSide = 8192;

std::string resolutionName(int shortSide) {
    switch (shortSide) {
    case 2160: return "p2160";
    case 1440: return "p1440";
    case 1080: return "p1080";
    default: return "window";
    }
}

// Clicks that are not muted are enough for a sound track, even when nothing was recorded and there
// is no music.
bool needsAudioTrack(const ProjectContent& content, const ProjectEdits& edits) {
    if (content.audio || content.voice || edits.audio.music || !edits.audio.clicks.isMuted)
        return true;
    return std::any_of(edits.cameraTakes.begin(), edits.cameraTakes.end(),
                       [](const CameraTake& take) { return take.voice.has_value(); });
}

// The bundle's name without ".mirovan", whatever the spelling of its path.
std::string bundleName(const std::filesystem::path& url) {
    // "/a/Trip.mirovan/" ends in a slash and has an empty file name; its parent path is
    // "/a/Trip.mirovan", whose stem is "Trip".
    std::filesystem::path normal = url.lexically_normal();
    if (normal.filename().empty())
        normal = normal.parent_path();
    return normal.stem().string();
}

// A writer on the first free name; a name taken meanwhile (another export of the same
// project) moves on to the next.
std::unique_ptr<MovieWriter> createWriter(const std::filesystem::path& folder, const std::string& name,
                                          const std::string& extension, PixelDimensions size, RecordingFormat format,
                                          int fps) {
    for (;;) {
        const auto url = ProjectExporter::uniqueURL(folder, name, extension);
        try {
            return std::make_unique<MovieWriter>(url, size.width, size.height, format, fps, false);
        } catch (const MediaError& error) {
            // Only a name taken between uniqueURL's look and the creation of the file is tried
            // again; other errors end the export.
            if (error.code() != AVERROR(EEXIST))
                throw;
        }
    }
}

}  // namespace

// What an export is made from, read on the main thread.
struct ProjectExporter::Prepared {
    // makeJob moves the content and the edits on into the job, so a Prepared serves one job only.
    ProjectContent content;
    ProjectEdits edits;
    ResolvedFrame frame;
    BackgroundPictures pictures;
    PixelDimensions size;
    ExportSettings settings;
    std::filesystem::path folder;
    std::string name;
    bool hasAudio = false;
    AnalyticsProperties event;
    ExportSummary summary;
};

// An export's work on the background executor as its exporter and its task both see it:
// whether it runs, and the job it made until one of them takes it.
struct ProjectExporter::Running {
    // False once abandoned: the work then never starts.
    bool begin() {
        // Both flags change under one mutex: either begin sees the abandonment and the work stays
        // away, or abandon sees the work and waits for it.
        std::lock_guard lock(m_mutex);
        m_isWorking = !m_isAbandoned;
        return m_isWorking;
    }
    void keep(std::shared_ptr<ExportJob> job) {
        std::lock_guard lock(m_mutex);
        m_job = std::move(job);
    }
    void end() {
        std::lock_guard lock(m_mutex);
        m_isWorking = false;
        m_ended.notify_all();
    }
    std::shared_ptr<ExportJob> takeJob() {
        std::lock_guard lock(m_mutex);
        // Moving the pointer out leaves null, so of runExport and shutDown only the first to ask
        // gets the job.
        return std::move(m_job);
    }
    // Keeps the work from starting, or waits until it has ended; then takes the job.
    std::shared_ptr<ExportJob> abandon() {
        std::unique_lock lock(m_mutex);
        m_isAbandoned = true;
        // Returns at once when the work has not begun or is already over.
        m_ended.wait(lock, [this] { return !m_isWorking; });
        return std::move(m_job);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_isWorking = false;
    bool m_isAbandoned = false;
    std::shared_ptr<ExportJob> m_job;
};

ProjectExporter::ProjectExporter(Services services, std::function<void(const ExportSummary&)> onFinish)
    : onFinish(std::move(onFinish)),
      m_services(std::move(services)),
      m_self(std::make_shared<ProjectExporter*>(this)) {}

ProjectExporter::~ProjectExporter() {
    // Cleared first, so that progress and results still queued for the main thread find no
    // exporter. A lock on m_self keeps only the pointer alive, not the exporter.
    m_self.reset();
    shutDown();
}

std::filesystem::path ProjectExporter::uniqueURL(const std::filesystem::path& folder, const std::string& name,
                                                 const std::string& extension) {
    std::filesystem::path candidate = folder / (name + "." + extension);
    // symlink_status does not follow links, so a dangling link also counts as a taken name. The
    // search goes "Trip.mp4", "Trip 2.mp4", "Trip 3.mp4".
    for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++number)
        candidate = folder / (name + " " + std::to_string(number) + "." + extension);
    return candidate;
}

void ProjectExporter::replaceTask(TaskHandle task) {
    // The old task may still be in its last lines, as when onFinish starts a compression, so it is
    // detached and not cancelled.
    m_task.detach();
    m_task = std::move(task);
}

ProjectExporter::Prepared ProjectExporter::prepare(const ProjectBundle& bundle, std::optional<ProjectEdits> edits,
                                                   ExportSettings settings, DeviceFrameService& frames,
                                                   BackgroundPictureSource& backdrop) {
    const int fps = settings.framesPerSecond();
    ProjectContent content = ProjectContent::load(bundle);
    ProjectEdits edit = edits ? std::move(*edits) : ProjectBundle::readEdits(bundle.editsFile());
    // Every frame count and buffer below is sized from the cut.
    requireWithinEditLimits(edit.slices);
    // recordedDuration reads the media's headers and may throw, which ends the preparation. The
    // slices are limited to it before the reported duration and the job use them.
    edit.slices = slicesWithinRecording(std::move(edit.slices), content.recordedDuration());

    const Size canvas = renderCanvasSize(edit.aspect, content.meta.placement.stage);
    const auto size = outputSize(settings.resolution, canvas, content.meta.backingScale);
    if (!size)
        throw RecordingError(RecordingError::Kind::nothingToRecord);
    if (size->width > kLargestSide || size->height > kLargestSide)
        throw std::runtime_error("The movie would be " + std::to_string(size->width) + " × " +
                                 std::to_string(size->height) + " pixels; at most " + std::to_string(kLargestSide) +
                                 " on a side can be written.");

    const ResolvedFrame frame = resolveProjectFrame(content, edit.look, frames);
    ExportSummary summary;
    summary.shortSide = std::min(size->width, size->height);
    summary.hasCaptions = edit.showsCaptions && !edit.captions.empty();
    summary.hasMusic = edit.audio.music.has_value();
    // The duration is that of the cut movie and is sent as a bucket, not in exact seconds. The
    // event is sent only after a successful export.
    AnalyticsProperties event = {
        {"format", std::string(settings.format == RecordingFormat::h264 ? "h264" : "hevc")},
        {"resolution", resolutionName(static_cast<int>(summary.shortSide))},
        {"frame_rate", static_cast<double>(fps)},
        {"aspect", std::string(canvasAspectTitle(edit.aspect))},
        {"duration", bucketDuration(EditTimeline{edit.slices}.outputDuration())},
        {"music", summary.hasMusic},
    };
    // needsAudioTrack and the backdrop read content and edit, so they must come before the return
    // statement, which moves both away.
    const bool hasAudio = needsAudioTrack(content, edit);
    BackgroundPictures pictures = backdrop.pictures(edit.look);
    return {std::move(content),      std::move(edit),          frame,    std::move(pictures),         *size,  settings,
            m_services.exportFolder, bundleName(bundle.url()), hasAudio, std::move(event), summary};
}

std::shared_ptr<ExportJob> ProjectExporter::makeJob(Prepared& prepared) {
    const PixelDimensions size = prepared.size;
    auto threads = std::make_unique<ExportJob::Threads>();
    // The recording's first picture is decoded while the renderer and the encoder are made,
    // on a core that would otherwise wait for them, at the priority they are made at.
    SerialExecutor opening("Mirovan.Opening");
    // The lambda refers to prepared from another thread, so the content and edits must stay
    // unchanged until screen.get() has returned.
    std::future<std::unique_ptr<SequentialSegmentReader>> screen =
        postForResult(opening, [&prepared] { return ExportFrames::firstPicture(prepared.content, prepared.edits); });
    std::unique_ptr<ProjectRenderer> renderer =
        ProjectRenderer::make(prepared.content, prepared.edits, prepared.frame, prepared.pictures, nullptr, false,
                              Size{static_cast<double>(size.width), static_cast<double>(size.height)});
    if (!renderer)
        throw RecordingError(RecordingError::Kind::nothingToRecord);
    std::filesystem::create_directories(prepared.folder);
    const RecordingFormat format = prepared.settings.format;
    // The writer is made on the job's encoding executor, which later moves into the job with it.
    // Waiting at once keeps the captured references valid and brings an error of createWriter back
    // here.
    auto writer =
        postForResult(threads->encoding, [&] {
            return createWriter(prepared.folder, prepared.name, format == RecordingFormat::h264 ? "mp4" : "mov", size,
                                format, prepared.settings.framesPerSecond());
        }).get();
    if (prepared.hasAudio)
        writer->addAudioInput();
    // std::move only casts here: the arguments, screen.get() among them, are evaluated before the
    // job's constructor takes content and edits. An error from the first picture is thrown at this
    // point.
    return std::make_shared<ExportJob>(std::move(prepared.content), std::move(prepared.edits), std::move(renderer),
                                       std::move(writer), screen.get(), prepared.settings.framesPerSecond(),
                                       prepared.hasAudio, std::move(threads));
}

void ProjectExporter::exportProject(const ProjectBundle& bundle, std::optional<ProjectEdits> edits,
                                    ExportSettings settings, DeviceFrameService& frames,
                                    BackgroundPictureSource& backdrop) {
    if (state().isBusy())
        return;
    setState(State::exporting(0));
    std::shared_ptr<Prepared> prepared;
    try {
        prepared = std::make_shared<Prepared>(prepare(bundle, std::move(edits), settings, frames, backdrop));
    } catch (const std::exception& error) {
        kProjectExporterLog.warning("export of {} failed: {}", bundle.url().string(), error.what());
        setState(State::failed(error.what()));
        if (m_services.capture)
            m_services.capture("export_failed", {});
        return;
    }
    // Each export has its own Running, because an abandoned one never lets work begin again.
    m_running = std::make_shared<Running>();
    replaceTask(spawn(m_services.main, runExport(m_self, &m_services.background, std::move(prepared), m_running,
                                                 m_services.capture)));
}

Task<void> ProjectExporter::runExport(std::weak_ptr<ProjectExporter*> self, Executor* background,
                                      std::shared_ptr<Prepared> prepared, std::shared_ptr<Running> running,
                                      AnalyticsCapture capture) {
    // The background thread must not look into the exporter, so the main executor is fetched here;
    // it stays null when the exporter is already gone.
    MainExecutor* main = nullptr;
    if (auto exporter = self.lock())
        main = &(*exporter)->m_services.main;
    const std::string name = prepared->name;
    const AnalyticsProperties event = prepared->event;
    const ExportSummary summary = prepared->summary;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        auto work = [prepared, running, self, main](std::stop_token stop) {
            if (!running->begin())
                throw CancelledError();
            // Signals the end on exceptions too; without it abandon would wait forever. Declared
            // before job, it is destroyed after it, so the work's own reference is gone when
            // abandon wakes.
            struct End {
                Running& running;
                ~End() { running.end(); }
            } end{*running};
            std::shared_ptr<ExportJob> job = makeJob(*prepared);
            // Handed over before run, so the job and its partial movie can still be reached when
            // run throws.
            running->keep(job);
            job->run(stop, [self, main](double value) { postProgress(self, main, value); });
        };
        co_await runBlocking(*background, work);
    } catch (const CancelledError&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }

    // None when the exporter, shutting down, has taken it.
    std::shared_ptr<ExportJob> job = running->takeJob();
    // The path and the warning are read before the job is given away below. Without a job, because
    // makeJob failed or shutDown took it, both are empty.
    const std::filesystem::path url = job ? job->writer().path() : std::filesystem::path();
    const std::string warning = job ? job->soundWarning().value_or("") : "";
    if (cancelled) {
        discardCancelled(std::move(job), *background);
    } else {
        // Closing an encoder waits for the pictures it still has in flight.
        background->post([job = std::move(job)]() mutable {
            job.reset();
            returnFreedMemory();
        });
    }

    auto exporter = self.lock();
    if (cancelled) {
        if (exporter)
            (*exporter)->setState(State::idle());
        co_return;
    }
    if (failure) {
        // The partial movie stays where it is.
        const std::string message = errorSentence(failure, RecordingError(RecordingError::Kind::writerFailed).what());
        kProjectExporterLog.warning("export of {} to {} failed: {}", name, url.string(), message);
        if (exporter)
            (*exporter)->setState(State::failed(message));
        if (capture)
            capture("export_failed", {});
        co_return;
    }
    // The state is finished before onFinish runs, so the callback may start a compression at once.
    if (exporter)
        (*exporter)->setState(State::finished(url, warning));
    if (capture)
        capture("export_finished", event);
    if (exporter && (*exporter)->onFinish)
        (*exporter)->onFinish(summary);
}

void ProjectExporter::discardCancelled(std::shared_ptr<ExportJob> job, Executor& background) {
    if (!job)
        return;
    job->writer().cancel();
    // Closing an encoder waits for the pictures it still has in flight: the job is let go
    // on the background thread, so that the window never waits for a cancelled export.
    background.post([job = std::move(job)]() mutable {
        // The job is joined before its writer's status is read, because the movie may still be
        // completed up to then.
        job->join();
        // A stop that came while the encoder wrote the movie's end may still have seen it
        // completed; nobody waits for that movie any more.
        if (job->writer().status() == MovieWriter::Status::completed) {
            std::error_code ignored;
            std::filesystem::remove(job->writer().path(), ignored);
        }
        job.reset();
    });
}

void ProjectExporter::postProgress(const std::weak_ptr<ProjectExporter*>& self, MainExecutor* main, double progress) {
    if (!main)
        return;
    main->post([self, progress] {
        // Progress may arrive after the end or a cancellation; the busy check keeps it from
        // turning a finished or idle state back into exporting.
        if (auto exporter = self.lock(); exporter && (*exporter)->state().isBusy())
            (*exporter)->setState(State::exporting(progress));
    });
}

void ProjectExporter::reportProgress(double progress) { postProgress(m_self, &m_services.main, progress); }

void ProjectExporter::compress(CompressionTarget target) {
    if (state().kind != State::Kind::finished)
        return;
    // Copied before setState replaces the state that holds it.
    const std::filesystem::path url = state().url;
    setState(State::compressing(url));
    replaceTask(spawn(m_services.main, runCompression(m_self, &m_services.background, url, target)));
}

Task<void> ProjectExporter::runCompression(std::weak_ptr<ProjectExporter*> self, Executor* background,
                                           std::filesystem::path url, CompressionTarget target) {
    State outcome;
    try {
        auto work = [url, target](std::stop_token stop) {
            std::filesystem::path copy = VideoCompressor::compress(url, target, stop);
            return std::pair(copy, VideoCompressor::limitNote(copy, target));
        };
        auto [copy, note] = co_await runBlocking(*background, work);
        // From now on the state names the copy, so a second compression starts from it and not
        // from the first movie.
        outcome = State::finished(std::move(copy), std::move(note));
    } catch (const CancelledError&) {
        // A cancelled compression goes back to the uncompressed movie, without the export's
        // earlier warning.
        outcome = State::finished(url);
    } catch (const std::exception& error) {
        outcome = State::failed(error.what());
    }
    if (auto exporter = self.lock())
        (*exporter)->setState(std::move(outcome));
}

void ProjectExporter::cancel() {
    // Only asks for the stop: the state stays busy until the coroutine has seen CancelledError, so
    // no new export starts in between.
    m_task.cancel();
    m_task = TaskHandle();
}

void ProjectExporter::shutDown() {
    // The stop must be requested before abandon, which waits for running work to end.
    cancel();
    if (!m_running)
        return;
    std::shared_ptr<ExportJob> job = m_running->abandon();
    // The recording is let go before the exporter goes; only the encoder's close is left
    // to the background.
    if (job)
        job->join();
    discardCancelled(std::move(job), m_services.background);
    m_running.reset();
}

// While compressing, the state also has a path, but its kind keeps this and openResult from acting
// on it.
void ProjectExporter::revealResult() {
    if (state().kind == State::Kind::finished && m_services.reveal)
        m_services.reveal(state().url);
}

void ProjectExporter::openResult() {
    if (state().kind == State::Kind::finished && m_services.open)
        m_services.open(state().url);
}

}  // namespace mirovan
