/*
 * Carries a recording from its start to a project on disk. After start has built the session and
 * its sink, openSources runs the microphone and camera, and startMedia connects the phone, starts
 * the sink's clock and begins the ticks. Ticks collect samples and webcam moves in the log and
 * post checkpoints to the documents queue, so file writing stays off the ticking thread. finish
 * stops the sources, waits for the writers, stores the indexes and the log, and then derives the
 * first edits. Once m_isFinishing is set the log no longer changes, which lets the documents queue
 * read it directly.
 */
#include "media/recording/ProjectSession.h"

#include "media/scene/RecordingError.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/zoom/RecordedZooms.h"
#include "model/project/zoom/ZoomSuggestion.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kProjectSessionLog("ProjectSession");

// Checkpoints are best effort: the next one tries again.
template <class Write>
void ignoringErrors(const char* what, Write write) {
    try {
        write();
    } catch (const std::exception& error) {
        kProjectSessionLog.warning("Checkpoint of {} failed: {}", what, error.what());
    }
}

template <class T>
std::vector<T> itemsFrom(const std::vector<T>& items, std::size_t& sent) {
    // With 10 items and `sent` at 7, this returns items 7 to 9 and `sent` becomes 10. The list may
    // only grow between calls: if it shrank below `sent`, the range would start past its end.
    std::vector<T> tail(items.begin() + std::ptrdiff_t(sent), items.end());
    sent = items.size();
    return tail;
}

template <class T>
void append(std::vector<T>& to, std::vector<T>&& more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Adds entries written after `log` was last copied to the end of it.
void appendEntries(RecordingLog& log, RecordingLog&& entries) {
    append(log.samples, std::move(entries.samples));
    append(log.flags, std::move(entries.flags));
    append(log.webcamMoves, std::move(entries.webcamMoves));
    append(log.keystrokes, std::move(entries.keystrokes));
}

}  // namespace

// The counts advance as soon as the entries are taken, so each result must reach the copy exactly
// once and in call order; an entry left out is not returned again.
RecordingLog ProjectSession::LogCopy::newEntries(const RecordingLog& current) {
    return {itemsFrom(current.samples, m_samples), itemsFrom(current.flags, m_flags),
            itemsFrom(current.webcamMoves, m_webcamMoves), itemsFrom(current.keystrokes, m_keystrokes)};
}

ProjectSession::ProjectSession(StageRecordingSource& source, ProjectBundle bundle, double backingScale,
                               RecordingServices services, PhonePlacement placement, Appearance look)
    : m_bundle(std::move(bundle)),
      m_source(source),
      m_services(std::move(services)),
      m_placement(placement),
      m_look(std::move(look)),
      m_backingScale(backingScale),
      m_createdAt(Date::now()) {}

// Once finish has begun, it removes the handlers itself. Removing them again here could take away
// those that another session has installed since.
ProjectSession::~ProjectSession() {
    if (m_driver)
        m_driver->stop();
    // A session dropped after its countdown never took the phone's media.
    if (m_isAttached && !m_isFinishing)
        m_services.phone.attach(std::nullopt);
}

std::shared_ptr<ProjectSession> ProjectSession::start(StageRecordingSource& source, ProjectBundle bundle,
                                                      double backingScale, RecordingServices services) {
    // Checked before the directory is created, so a stage with nothing to record leaves nothing on
    // disk.
    const std::optional<RecordingScene> scene = source.scene();
    if (!scene)
        throw RecordingError(RecordingError::Kind::nothingToRecord);
    bundle.createRecordingDirectory();
    // Fixed for the whole recording: the samples, the metadata and the first edits all refer to
    // this one placement.
    const PhonePlacement placement{scene->stageSize, scene->phoneRect};
    std::shared_ptr<ProjectSession> session(
        new ProjectSession(source, std::move(bundle), backingScale, std::move(services), placement, source.look()));
    session->m_sink = std::make_shared<RecordingSink>(ConfinedPath(session->m_bundle.url(), "recording"),
                                                      session->m_services.phone.givesPackets(), session->m_services.now);
    return session;
}

void ProjectSession::openSources(bool voice, bool webcam, const std::string& cameraID) {
    // The sink drops what they give until its clock starts.
    const std::shared_ptr<RecordingSink> sink = m_sink;
    if (voice) {
        auto recorder = std::make_unique<VoiceRecorder>(m_services.devices);
        // The handler holds the sink and not the session, so a capture thread neither keeps the
        // session alive nor touches its fields.
        recorder->onData = [sink](std::vector<uint8_t> pcm, double host) { sink->appendVoice(std::move(pcm), host); };
        try {
            // The recorder is kept only if it starts. A failure is set aside for startMedia to
            // return, and the recording goes on without this source; the camera is still tried
            // when the microphone fails.
            recorder->start();
            m_voice = std::move(recorder);
        } catch (...) {
            m_sourceProblems.push_back(std::current_exception());
        }
    }
    if (webcam) {
        auto recorder = std::make_unique<WebcamRecorder>(m_services.devices);
        recorder->onFrame = [sink](VideoFrameRef frame, double host) { sink->appendWebcam(std::move(frame), host); };
        try {
            recorder->start(cameraID);
            m_webcam = std::move(recorder);
        } catch (...) {
            m_sourceProblems.push_back(std::current_exception());
        }
    }
}

std::vector<std::exception_ptr> ProjectSession::startMedia() {
    // The handlers come first: packets of the group under way must reach the sink
    // before the clock starts, so that the first picture is the current one.
    const std::shared_ptr<RecordingSink> sink = m_sink;
    PhoneFeedHandlers handlers;
    handlers.onFrame = [sink](const VideoFrameRef& frame, double seconds) { sink->appendVideo(frame, seconds); };
    handlers.onPacket = [sink](const PhonePacket& packet, double seconds) { sink->appendPacket(packet, seconds); };
    handlers.onAudio = [sink](const std::vector<uint8_t>& bytes, double seconds) { sink->appendAudio(bytes, seconds); };
    m_services.phone.attach(std::move(handlers));
    m_isAttached = true;
    m_sink->begin(m_services.phone.lastFrame());

    // Puts the metadata on disk before the first tick. Lists that are still empty are skipped.
    checkpoint();
    // Press changes made before the recording count as already seen, as they do during a pause.
    m_seenPressChange = m_source.latestPressChange();
    // The session owns the driver, so a shared pointer in its callback would keep both alive for
    // good. With the weak one, a tick that finds the session gone returns false.
    std::weak_ptr<ProjectSession> weak = weak_from_this();
    m_driver = m_services.displayLink([weak](double) {
        const auto session = weak.lock();
        return session && session->tick();
    });
    m_driver->start();
    return m_sourceProblems;
}

bool ProjectSession::tick() {
    if (m_isFinishing)
        return false;
    const double t = m_sink->elapsed();
    if (m_sink->isPaused()) {
        m_seenPressChange = m_source.latestPressChange();  // nothing of a pause is recorded
        return true;
    }
    warnOfSilentVoice();
    // The last sample's time is the lower bound for the new ones; the first tick uses 0.
    const double notBefore = m_log.samples.empty() ? 0 : m_log.samples.back().time;
    for (LiveSample& sample : m_source.samples(t, notBefore, m_placement, m_seenPressChange))
        m_log.samples.push_back(std::move(sample));
    // The last logged move is what the current webcam look is compared with, so an unchanged look
    // adds nothing to the log.
    const std::optional<WebcamKeyframe> previous =
        m_log.webcamMoves.empty() ? std::nullopt : std::optional(m_log.webcamMoves.back());
    if (auto move = WebcamKeyframe::moveIfChanged(m_source.look().webcam, previous, t))
        m_log.webcamMoves.push_back(std::move(*move));
    if (t - m_lastCheckpoint >= checkpointInterval) {
        // Takes the actual time, not the time that was due. If the interval were 5 s and a
        // checkpoint due at 5 ran at 7.2, the next would come at 12.2, so a late tick causes no
        // burst of catching up.
        m_lastCheckpoint = t;
        checkpoint();
    }
    if (t - m_lastLogCheckpoint >= logCheckpointInterval) {
        m_lastLogCheckpoint = t;
        // Only what is new crosses to the writer, which keeps its own copy of the log:
        // copying the whole log here stalled ticks for tens of milliseconds after minutes.
        m_documents.post([bundle = m_bundle, copy = m_logCopy.log, entries = m_logCopy.newEntries(m_log)]() mutable {
            // Appended outside ignoringErrors and before the write: if writing fails, the entries
            // are already in the copy and go out with the next log checkpoint.
            appendEntries(*copy, std::move(entries));
            ignoringErrors("events.json", [&] { bundle.writeLog(*copy); });
        });
    }
    return true;
}

void ProjectSession::warnOfSilentVoice() {
    if (!m_voice || m_hasWarnedOfSilentVoice || m_sink->silentVoiceSeconds() < silentVoiceWarningSeconds)
        return;
    // Set before the callback, and even when there is none, so the warning comes at most once in a
    // session.
    m_hasWarnedOfSilentVoice = true;
    if (onWarning)
        onWarning(silentVoiceWarning);
}

void ProjectSession::checkpoint() {
    if (m_isFinishing)
        return;
    // Read here and not in the task, because the flag is changed on the main thread while the task
    // runs on the documents queue. The metadata is likewise made before posting, since the phone's
    // facts belong to the main thread.
    const bool checksProblems = !m_hasReportedProblem;
    std::weak_ptr<ProjectSession> weak = weak_from_this();
    m_documents.post([weak, sink = m_sink, bundle = m_bundle, meta = makeMeta(m_sink->elapsed()), checksProblems,
                      &main = m_services.main] {
        // The writers' lists are read on their own queues, never on the main thread.
        ignoringErrors("segments.json", [&] {
            // Each document has its own guard, so one that fails does not keep the others from
            // being written.
            if (const auto segments = sink->videoSegments(); !segments.empty())
                bundle.writeSegments(segments);
        });
        ignoringErrors("webcam.json", [&] {
            if (const auto segments = sink->webcam().segments(); !segments.empty())
                bundle.writeWebcamSegments(segments);
        });
        ignoringErrors("audio.json", [&] {
            if (const auto info = sink->audio().info())
                bundle.writeTrackInfo(*info, "audio");
        });
        ignoringErrors("voice.json", [&] {
            if (const auto info = sink->voice().info())
                bundle.writeTrackInfo(*info, "voice");
        });
        ignoringErrors("meta.json", [&] { ProjectBundle::writeMeta(meta, bundle.metaFile()); });
        if (!checksProblems)
            return;
        if (std::exception_ptr problem = sink->firstProblem())
            main.post([weak, problem] {
                const auto session = weak.lock();
                // Several checkpoints may find a problem before the first report arrives here;
                // this second look lets only one of them through.
                if (!session || session->m_hasReportedProblem)
                    return;
                session->m_hasReportedProblem = true;
                if (session->onProblem)
                    session->onProblem(problem);
            });
    });
}

// Checkpoints pass the time elapsed so far and finish passes the final end, so each rewrite of the
// file replaces a provisional duration. The creation time stays the same throughout.
ProjectMeta ProjectSession::makeMeta(double duration) const {
    const PhoneFacts facts = m_services.phone.facts();
    ProjectMeta meta;
    meta.createdAt = m_createdAt;
    meta.deviceModel = facts.deviceModel;
    meta.displayCutout = facts.displayCutout;
    meta.displayRotation = facts.displayRotation;
    meta.isIPhone = facts.isIPhone;
    meta.videoSize = facts.videoSize;
    meta.placement = m_placement;
    meta.backingScale = m_backingScale;
    meta.duration = duration;
    return meta;
}

void ProjectSession::addFlag() {
    // After the end the time runs on past the recording, and the log is being written.
    if (!m_isFinishing && !m_sink->isPaused())
        m_log.flags.push_back(m_sink->elapsed());
}

void ProjectSession::addKeystroke() {
    // A paused recording takes no keystrokes, and after finish has begun the log must stay still.
    if (!m_isFinishing && !m_sink->isPaused())
        m_log.keystrokes.push_back(m_sink->elapsed());
}

Task<double> ProjectSession::finish() {
    // Keeps the session alive until the documents are written.
    const std::shared_ptr<ProjectSession> self = shared_from_this();
    // Comes before everything else: from here on tick, checkpoint, addFlag and addKeystroke do
    // nothing, so no later checkpoint can overwrite the final documents.
    m_isFinishing = true;
    if (m_driver)
        m_driver->stop();
    // The end is fixed before the sources are stopped, so the time they take to stop is not
    // counted. The same value closes the video and the webcam and goes into the metadata and the
    // edits.
    const double end = m_sink->stop();
    if (m_isAttached)
        m_services.phone.attach(std::nullopt);
    if (m_voice)
        m_voice->stop();
    if (m_webcam)
        m_webcam->stop();

    // The phone's handlers are gone and the captures have stopped, so the lists collected from
    // here on are final.
    auto videoDone = m_sink->finishVideo(end);
    const std::vector<VideoSegment> segments = co_await videoDone.wait();
    auto audioDone = m_sink->audio().finish();
    const std::optional<AudioTrackInfo> audio = co_await audioDone.wait();
    auto voiceDone = m_sink->voice().finish();
    const std::optional<AudioTrackInfo> voice = co_await voiceDone.wait();
    auto webcamDone = m_sink->webcam().finish(end);
    const std::vector<VideoSegment> webcam = co_await webcamDone.wait();

    const ProjectMeta meta = makeMeta(end);
    // The indexes first, after every checkpoint already queued (none is queued after
    // this): however the analysis of the taps goes, the recording opens.
    auto indexed = m_documents.complete<void>([this, &segments, &audio, &voice, &webcam, &meta] {
        if (audio)
            m_bundle.writeTrackInfo(*audio, "audio");
        if (voice)
            m_bundle.writeTrackInfo(*voice, "voice");
        if (!webcam.empty())
            m_bundle.writeWebcamSegments(webcam);
        // Written even when the list is empty, unlike at a checkpoint.
        m_bundle.writeSegments(segments);
        m_bundle.writeLog(m_log);
        ProjectBundle::writeMeta(meta, m_bundle.metaFile());
    });
    // The task refers to locals of this coroutine, so it has to be done before they go out of
    // scope.
    co_await indexed.wait();

    std::map<double, TapEffect> tapEffects;
    try {
        tapEffects = co_await judgeTaps(segments, meta);
    } catch (const CancelledError&) {
        // A cancelled finish leaves the indexes and the log on disk, but writes no first edits.
        throw;
    } catch (const std::exception& error) {
        // The first edit then suggests zooms for every tap, as for taps of unknown effect.
        kProjectSessionLog.warning("Cannot judge the recording's taps: {}", error.what());
    }
    // The look is the one read when the session was made; later webcam changes come in through the
    // log's moves.
    const ProjectEdits edits = firstEdits(m_look, m_log, m_placement, end, tapEffects);
    auto written = m_documents.complete<void>(
        [this, &edits] { ProjectBundle::writeEdits(edits, m_bundle.editsFile()); });
    co_await written.wait();
    co_return end;
}

// Gives an empty map when no judging service is set or the samples hold no touch gestures. finish
// calls it after the indexes are written, so a service that opens the bundle finds them there.
Task<std::map<double, TapEffect>> ProjectSession::judgeTaps(const std::vector<VideoSegment>& segments,
                                                            const ProjectMeta& meta) {
    std::map<double, TapEffect> effects;
    const std::vector<TouchGesture> gestures = LiveSamples::touchGestures(m_log.samples);
    if (!m_services.tapEffects || gestures.empty())
        co_return effects;
    ProjectContent content;
    content.bundle = m_bundle;
    content.meta = meta;
    content.segments = segments;
    effects = co_await m_services.tapEffects(gestures, content);
    co_return effects;
}

// Works from its arguments alone and does not alter them. It makes one uncut slice over the whole
// recording, so 12.5 s gives a slice from 0 to 12.5, and joins the zooms made while recording with
// those suggested by the taps.
ProjectEdits ProjectSession::firstEdits(const Appearance& look, const RecordingLog& log, const PhonePlacement& placement,
                                        double duration, const std::map<double, TapEffect>& tapEffects) {
    ProjectEdits edits;
    edits.aspect = look.canvasAspect;
    edits.look = look;
    ClipSlice slice;
    slice.start = 0;
    slice.end = duration;
    edits.slices = {slice};
    std::vector<ZoomBlock> recorded;
    // One sample above the threshold is enough to have the whole log turned into recorded zooms:
    // 1.2 counts, while 1.005 is taken as not zoomed.
    const bool zoomed = std::any_of(log.samples.begin(), log.samples.end(),
                                    [](const LiveSample& sample) { return sample.zoom > 1.01; });
    if (zoomed)
        recorded = ZoomBlock::markRecorded(RecordedZooms::fromSamples(log.samples, placement, duration));
    // Without recorded zooms the list is empty and the merge has only the suggestions to work
    // with.
    edits.zooms = ZoomBlock::mergeSuggestions(
        recorded, suggestZoomBlocks(LiveSamples::touchGestures(log.samples), tapEffects, duration));
    edits.cameraMode = CameraMode::zoomBlocks;
    edits.webcamMoves = log.webcamMoves;
    return edits;
}

}  // namespace mirovan
