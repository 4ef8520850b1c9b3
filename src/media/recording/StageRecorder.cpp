/*
 * Drives a recording from start through an optional countdown, recording and pausing to stopping
 * and back to idle. start and stop launch the coroutines run and awaitFinish, which make, start
 * and finish the session; finishRecording then keeps the bundle, reports a failure or moves the
 * bundle to the trash. start, togglePause and stop check the state first, so a call that does not
 * fit it does nothing. Results go out through the observed state, clip, warning and failure and
 * through the services. Screenshots take a separate path that leaves the recording state alone.
 */
#include "media/recording/StageRecorder.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include "media/project/MediaError.h"
#include "media/project/ProjectContent.h"
#include "media/recording/UniqueNames.h"
#include "media/scene/RecordingError.h"
#include "media/scene/SceneCompositor.h"
#include "platform/core/Log.h"
#include "platform/core/Sleep.h"

namespace mirovan {
namespace {

const LogCategory kStageRecorderLog("StageRecorder");

// In seconds and inclusive: a recording of exactly 0.5 is kept, one of 0.49 goes to the trash even
// when the caller asked to keep it.
constexpr double kShortestKept = 0.5;

using Kind = StageRecorder::State::Kind;

// What a failed recording left that opens as a project: its checkpoints wrote the
// documents of the video written until then. Nothing when they do not load.
std::optional<RecordedClip> keptPart(const std::filesystem::path& bundle) {
    try {
        const ProjectContent content = ProjectContent::load(ProjectBundle(bundle));
        // A bundle can load and still hold no video; it then counts as nothing kept.
        if (content.segments.empty())
            return std::nullopt;
        return RecordedClip{bundle, content.recordedDuration()};
    } catch (const std::exception& error) {
        kStageRecorderLog.info("nothing of the failed recording {} opens: {}", bundle.string(), error.what());
        return std::nullopt;
    }
}

void writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t done = ::write(fd, data, left);
        // A signal interrupted the call before any byte was written, so the same bytes are tried
        // again.
        if (done < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as EIO; retrying it could loop forever.
        if (done <= 0)
            throw std::system_error(done < 0 ? errno : EIO, std::generic_category(), "Cannot write the screenshot");
        data += done;
        left -= static_cast<size_t>(done);
    }
}

}  // namespace

StageRecorder::StageRecorder(Services services) : m_services(std::move(services)) {
    // The one check of the services, so the other methods call them untested. The wall clock has a
    // default but is checked too, since a caller can still pass an empty function.
    if (!m_services.moviesFolder || !m_services.picturesFolder || !m_services.sendEvent || !m_services.reveal ||
        !m_services.moveToTrash || !m_services.wallClock || !m_services.onActiveChange ||
        !m_services.recording.displayLink || !m_services.recording.now)
        throw std::invalid_argument("StageRecorder needs every service");
}

// Turns off the callbacks set in run, which capture `this` and belong to a session that others may
// still share.
StageRecorder::~StageRecorder() { *m_alive = false; }

// A countdown is not busy, because stop can still cancel it.
bool StageRecorder::isBusy() const {
    const Kind kind = m_state.get().kind;
    return kind == Kind::starting || kind == Kind::stopping;
}

std::filesystem::path StageRecorder::recordingsFolder(const std::filesystem::path& standardFolder) {
    return standardFolder / "Mirovan";
}

std::string StageRecorder::datedName(std::string_view prefix, Date date) {
    // Rounds down rather than toward zero, so that a time before 1970 also falls in its own
    // second: -0.5 gives -1, not 0.
    const auto seconds = static_cast<std::time_t>(std::floor(date.unixSeconds()));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // Numeric fields without the O modifier are always Western digits.
    std::strftime(text, sizeof text, "%Y-%m-%d at %H.%M.%S", &local);
    return std::string(prefix) + " " + text;
}

// Every state change goes through here, so that onActiveChange fires only when idle is entered or
// left: idle to starting calls it, starting to countingDown does not. The new state is stored
// first, so the callback already sees it.
void StageRecorder::setState(State state) {
    const bool wasActive = m_state.get().kind != Kind::idle;
    m_state.set(std::move(state));
    const bool isActive = m_state.get().kind != Kind::idle;
    if (wasActive != isActive)
        m_services.onActiveChange(isActive);
}

void StageRecorder::setFailure(const std::exception_ptr& error) { failure = RecordingFailure{describeError(error)}; }

void StageRecorder::start(StageRecordingSource& source, bool countdown, bool voice, bool webcam, std::string webcamID,
                          double backingScale) {
    if (m_state.get().kind != Kind::idle)
        return;
    const uint64_t number = ++m_startNumber;
    // Leaving idle before the task is spawned makes a second start return at once, even if run has
    // not begun.
    setState({Kind::starting});
    lastClip = std::nullopt;
    m_starting = spawn(m_services.recording.main,
                       run(source, countdown, voice, webcam, std::move(webcamID), backingScale, number));
}

Task<void> StageRecorder::run(StageRecordingSource& source, bool countdown, bool voice, bool webcam,
                              std::string webcamID, double backingScale, uint64_t number) {
    // The desktop grants the microphone and the camera without asking the user, so the
    // flags pass as they are.
    std::filesystem::path url;
    std::shared_ptr<ProjectSession> session;
    try {
        const auto folder = recordingsFolder(m_services.moviesFolder());
        std::filesystem::create_directories(folder);
        // `url` is set only once the folder exists, so in the catch below an empty path means
        // there is nothing to remove.
        url = createUniqueFolder(folder, datedName("Recording", m_services.wallClock()), ".mirovan");
        session = ProjectSession::start(source, ProjectBundle(url), backingScale, m_services.recording);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Only the folder this start made goes.
        std::error_code ignored;
        if (!url.empty())
            std::filesystem::remove_all(url, ignored);
        setState({Kind::idle});
        setFailure(error);
        m_services.sendEvent("recording_failed", {});
        co_return;
    }

    // Opened now, so that they already give their media when the clock starts.
    session->openSources(voice, webcam, webcamID);
    if (countdown)
        for (int n = 3; n >= 1; --n) {
            setState({Kind::countingDown, n});
            // Tested before any member below: a cancelled wait can mean that the recorder is gone,
            // and then its members must not be read.
            bool cancelled = false;
            try {
                co_await sleepFor(m_services.recording.main, Seconds(1));
            } catch (const CancelledError&) {
                cancelled = true;  // superseded by a new start, or the recorder is gone
            }
            // A stop (and perhaps a new start) came meanwhile: this start ends, taking
            // away only the bundle it made.
            if (cancelled || m_startNumber != number || !(m_state.get() == State{Kind::countingDown, n})) {
                // The state stays untouched here, as it already belongs to the stop or to the
                // newer start. The number matters beside the state: after a stop at 2 and a new
                // start, the state may show 2 again, and only the number tells the two starts
                // apart.
                session.reset();
                std::error_code ignored;
                std::filesystem::remove_all(url, ignored);
                co_return;
            }
        }

    // A weak reference, so the callbacks can find the recorder gone without keeping the flag alive
    // themselves.
    std::weak_ptr<bool> alive = m_alive;
    session->onProblem = [this, alive](std::exception_ptr problem) {
        if (alive.lock() && *alive.lock())
            warning = RecordingFailure{describeError(problem)};
    };
    session->onWarning = [this, alive](const std::string& message) {
        if (alive.lock() && *alive.lock())
            warning = RecordingFailure{message};
    };
    // The problems returned do not end the start: recording goes on, and only the first of them is
    // shown as a warning.
    const std::vector<std::exception_ptr> problems = session->startMedia();
    if (problems.empty())
        warning = std::nullopt;
    else
        warning = RecordingFailure{describeError(problems.front())};
    m_session = session;
    setState({Kind::recording, 0, m_services.wallClock()});
    m_services.sendEvent("recording_started", {{"voice", voice}, {"webcam", webcam}});
}

void StageRecorder::togglePause() {
    if (!m_session)
        return;
    const State current = m_state.get();
    if (current.kind == Kind::recording) {
        m_session->sink().pause();
        // The elapsed time is read after the pause and kept in the state, where resuming finds it
        // again.
        setState({Kind::paused, 0, {}, m_session->sink().elapsed()});
    } else if (current.kind == Kind::paused) {
        m_session->sink().resume();
        const Date now = m_services.wallClock();
        // Moves the start forward by the length of the pause. Resuming at 1000 with 40 s elapsed
        // gives a start of 960, so now minus start is 40 again.
        setState({Kind::recording, 0, Date{now.secondsSinceReferenceDate - current.elapsed}});
    }
}

void StageRecorder::stop(bool keep) {
    const Kind kind = m_state.get().kind;
    if (kind == Kind::countingDown) {
        // Only the state changes here. The waiting run notices it when its one-second sleep ends,
        // and removes the bundle itself.
        setState({Kind::idle});
        return;
    }
    if ((kind != Kind::recording && kind != Kind::paused) || !m_session)
        return;
    setState({Kind::stopping});
    // The task gets its own share of the session, which therefore lives until finish is done with
    // it. The stopping state set above keeps a second stop from spawning another task.
    m_finishing = spawn(m_services.recording.main, awaitFinish(m_session, keep));
}

Task<void> StageRecorder::awaitFinish(std::shared_ptr<ProjectSession> session, bool keep) {
    RecordedClip clip{session->bundle().url(), 0};
    std::exception_ptr error;
    try {
        clip.duration = co_await session->finish();
    } catch (const CancelledError&) {
        // Passed on rather than treated as a failed recording, so finishRecording does not touch
        // the recorder after a cancellation.
        throw;
    } catch (...) {
        error = std::current_exception();
        clip.duration = session->sink().elapsed();
    }
    finishRecording(std::move(clip), keep, error);
}

void StageRecorder::finishRecording(RecordedClip clip, bool keep, std::exception_ptr error) {
    // The session goes before the state turns idle, so whoever reacts to idle finds no session and
    // can start again.
    m_session.reset();
    setState({Kind::idle});
    // An error counts only for a recording that was to be kept; a discarded one goes on to the
    // trash below without a failure.
    if (keep && error) {
        failure = RecordingFailure{describeError(error), keptPart(clip.url)};
        m_services.sendEvent("recording_failed", {});
        return;
    }
    if (keep && clip.duration >= kShortestKept) {
        // Copied out because the clip is moved away before the event needs its duration.
        const double duration = clip.duration;
        lastClip = std::move(clip);
        m_services.sendEvent("recording_finished", {{"duration", bucketDuration(duration)}});
        return;
    }
    try {
        m_services.moveToTrash(clip.url);
    } catch (const std::exception& trashError) {
        // Only logged, as the user has no clip to act on here; trashLastClip reports the same
        // problem as a failure.
        kStageRecorderLog.warning("Cannot move a discarded recording to the trash: {}", trashError.what());
    }
}

void StageRecorder::revealLastClip() {
    if (lastClip.get())
        m_services.reveal(lastClip.get()->url);
}

void StageRecorder::trashLastClip() {
    if (!lastClip.get())
        return;
    // A copy, since clearing lastClip on the next line destroys the path it holds. The clip stays
    // cleared even if the move then fails.
    const std::filesystem::path url = lastClip.get()->url;
    lastClip = std::nullopt;
    try {
        m_services.moveToTrash(url);
    } catch (...) {
        setFailure(std::current_exception());
    }
}

void StageRecorder::saveScreenshot(StageRecordingSource& source, RecordingResolution resolution, double backingScale) {
    try {
        const auto folder = recordingsFolder(m_services.picturesFolder());
        std::filesystem::create_directories(folder);
        const std::optional<RecordingScene> scene = source.scene();
        if (!scene)
            throw RecordingError(RecordingError::Kind::nothingToRecord);
        const auto size = outputSize(resolution, Rect{{0, 0}, scene->stageSize}, backingScale);
        if (!size)
            throw RecordingError(RecordingError::Kind::nothingToRecord);
        // The scale is output pixels per stage point: a stage 800 points wide saved 1600 pixels
        // wide gives 2.
        const auto layers = source.layers(*scene, static_cast<double>(size->width) / scene->stageSize.width);
        if (!layers)
            throw RecordingError(RecordingError::Kind::nothingToRecord);
        // A still has no earlier frame, so the pointer starts from fresh motion and advances by 0
        // seconds.
        PointerMotion motion;
        const SceneFrame frame = source.frame(*scene, motion, 0);
        QImage picture(static_cast<int>(size->width), static_cast<int>(size->height), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            throw RecordingError(RecordingError::Kind::writerFailed);
        SceneCompositor().compose(frame, *layers, *scene, false, picture);
        // The PNG is built in memory before a file is created, so a failed encoding leaves nothing
        // on disk.
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !picture.convertToFormat(QImage::Format_RGBA8888).save(&buffer, "PNG"))
            throw RecordingError(RecordingError::Kind::writerFailed);
        // A screenshot of the same second gets its own name rather than replacing one.
        CreatedFile file = createUniqueFile(folder, datedName("Mirovan", m_services.wallClock()), ".png");
        try {
            writeAll(file.fd.get(), png);
        } catch (...) {
            // Closes and removes the partly written file, then passes the first error to the outer
            // catch, which shows it as the failure.
            file.fd.reset();
            std::error_code ignored;
            std::filesystem::remove(file.path, ignored);
            throw;
        }
        m_services.reveal(file.path);
        m_services.sendEvent("screenshot_taken", {});
        screenshotSaved.notify(file.path);
    } catch (...) {
        setFailure(std::current_exception());
    }
}

}  // namespace mirovan
