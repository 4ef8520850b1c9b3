// Camera takes: a countdown, then the camera and voice recorded over silent playback.
#include "editor/model/EditorTakes.h"

#include <chrono>

namespace mirovan {

namespace {

// Runs a take through countdown and recording and turns what the camera delivered into a
// CameraTake of the document. The steps are chained by delayed calls on the main executor:
// countDown re-arms itself until startRecordingTake, then watchTake polls until playback stops.
// finishTake leaves the recording phase at once and hands the recorder to storeTake, a coroutine
// that waits for the recording and commits it. m_run ties the delayed calls to one take: a call
// whose number no longer matches does nothing. Bubble gestures collect in m_moves and reach the
// document only with the finished take.
constexpr double kTakePoll = 0.1;

}  // namespace

EditorTakes::EditorTakes(EditorCore& core, EditorPlayback& playback) : m_core(core), m_playback(playback) {}

EditorTakes::~EditorTakes() { m_call.cancel(); }

void EditorTakes::startTake() {
    switch (m_state.get().phase) {
    case TakeState::Phase::idle: beginTake(std::nullopt, m_core.playhead().get()); break;
    case TakeState::Phase::countingDown:
        ++m_run;  // the countdown's next step finds itself stale
        m_state.set(TakeState::idle());
        break;
    case TakeState::Phase::recording: finishTake(); break;
    }
}

// The new take starts where the old one did, and the old one stays in the document until storeTake
// has a usable replacement. An unknown id does nothing.
void EditorTakes::retake(const Uuid& id) {
    for (const CameraTake& take : m_core.edits().cameraTakes)
        if (take.id == id) {
            beginTake(id, take.start);
            return;
        }
}

void EditorTakes::beginTake(std::optional<Uuid> replacing, double at) {
    if (m_core.isClosed() || m_state.get().phase != TakeState::Phase::idle)
        return;
    m_replacedTake = replacing;
    m_playback.stop();
    m_core.setSelection(std::nullopt);
    // A take asked for in the last half second starts from the beginning instead: with 10 s of
    // output, 9.6 becomes 0 and 9.4 stays.
    m_core.setPlayhead(at >= m_core.outputDuration() - 0.5 ? 0 : at);
    const std::uint64_t run = ++m_run;
    if (m_core.services().cameraAllowed && !m_core.services().cameraAllowed()) {
        m_error.set(
            "Mirovan can't use the camera. Let your account open the camera (the \"video\" group) to allow it.");
        return;
    }
    // A refused camera ends the attempt above, but a refused microphone only means that the
    // recorder is started without voice.
    const bool voice = !m_core.services().microphoneAllowed || m_core.services().microphoneAllowed();
    countDown(3, run, voice);
}

void EditorTakes::countDown(int count, std::uint64_t run, bool voice) {
    m_state.set(TakeState::countingDown(count));
    EditorPartRef<EditorTakes> self = m_core.weak(this);
    m_call = m_core.services().main.postAfter(Seconds(1), [self, count, run, voice] {
        auto takes = self.lock();
        // A cancelled or restarted countdown carries another run number.
        if (!takes || takes->m_run != run || takes->m_state.get() != TakeState::countingDown(count))
            return;
        if (count > 1)
            takes->countDown(count - 1, run, voice);
        else
            takes->startRecordingTake(run, voice);
    });
}

void EditorTakes::startRecordingTake(std::uint64_t run, bool voice) {
    std::unique_ptr<TakeRecorder> recorder =
        m_core.services().makeTakeRecorder ? m_core.services().makeTakeRecorder(m_core.bundle()) : nullptr;
    std::vector<std::string> problems;
    // A missing recorder is thrown into the same handler as a failed start, so both return to idle
    // with a message before m_recorder is set.
    try {
        if (!recorder)
            throw std::runtime_error("No camera is available.");
        problems = recorder->start(m_core.services().webcamDeviceID, voice);
    } catch (const std::exception& error) {
        m_state.set(TakeState::idle());
        m_error.set(std::string("The camera didn't start. ") + error.what());
        return;
    }
    // A start can succeed and still report problems: the first is shown while the take goes on,
    // and an empty list clears an older error.
    m_error.set(problems.empty() ? std::nullopt : std::optional<std::string>(problems.front()));
    m_recorder = std::move(recorder);
    m_start = m_core.playhead().get();
    m_moves.clear();
    m_firstFrame.reset();
    // A working copy: gestures during the take change this bubble, while the document's own stays
    // as it is.
    m_bubble.set(m_core.edits().webcam);
    const double wallClock = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    m_state.set(TakeState::recording(wallClock));
    const double length = m_core.outputDuration();
    const double start = m_core.playhead().get();
    m_playback.stop();
    m_core.setPlayhead(std::min(length, std::max(0.0, start)));
    m_playback.playMuted(length);
    watchTake(run);
}

void EditorTakes::watchTake(std::uint64_t run) {
    EditorPartRef<EditorTakes> self = m_core.weak(this);
    m_call = m_core.services().main.postAfter(Seconds(kTakePoll), [self, run] {
        auto takes = self.lock();
        if (!takes || takes->m_run != run || takes->m_state.get().phase != TakeState::Phase::recording)
            return;
        // Playback coming to rest is what ends the take, whether it ran out or was stopped
        // elsewhere.
        if (takes->m_playback.isPlaying().get())
            takes->watchTake(run);
        else
            takes->finishTake();
    });
}

void EditorTakes::noteTakeFrame() {
    // m_recorder is set only while a take records, so frames of ordinary playback are ignored, and
    // later frames of the take do not move the mark.
    if (m_recorder && !m_firstFrame)
        m_firstFrame = m_core.now();
}

void EditorTakes::finishTake() {
    if (m_state.get().phase != TakeState::Phase::recording || !m_recorder)
        return;
    // Leaving the recording phase first makes a second call return at the check above, and a
    // watchTake call still due finds nothing to do.
    m_state.set(TakeState::idle());
    std::shared_ptr<TakeRecorder> recorder = std::move(m_recorder);
    std::vector<WebcamKeyframe> moves = std::move(m_moves);
    m_moves.clear();
    m_bubble.set(std::nullopt);
    m_playback.stop();
    // The picture came some time after the camera began: that much of the take's own
    // video lies before the edit's first frame of it.
    const double offset = m_firstFrame ? std::max(0.0, *m_firstFrame - recorder->startedAt()) : 0;
    m_work = spawn(m_core.services().main, storeTake(m_core.weak(this), recorder, std::move(moves), m_start, offset));
}

Task<void> EditorTakes::storeTake(EditorPartRef<EditorTakes> self, std::shared_ptr<TakeRecorder> recorder,
                                  std::vector<WebcamKeyframe> moves, double start, double offset) {
    TakeRecorder::Recording recording = co_await recorder->finish();
    // The editor may have closed while the recorder was finishing; the recording then changes no
    // document.
    auto takes = self.lock();
    if (!takes || takes->m_core.isClosed())
        co_return;
    // What counts is the video left after the offset: 0.6 s recorded with an offset of 0.4 leaves
    // 0.2 and is refused. A take that was to be replaced then stays.
    if (recording.video.empty() || recording.duration - offset <= 0.3) {
        takes->m_error.set("Nothing came from the camera, so no take was saved.");
        co_return;
    }
    CameraTake take;
    take.start = start;
    take.offset = offset;
    take.duration = recording.duration;
    // The take ends with the edit or with its video, whichever comes first: a start at 4 in a 10 s
    // edit leaves 6, and 8 s of video with an offset of 0.4 leaves 7.6, so the length is 6.
    take.length = std::min(takes->m_core.outputDuration() - start, recording.duration - offset);
    take.video = std::move(recording.video);
    take.voice = std::move(recording.voice);
    // Moves were timed from the take's start in the edit, but the video began earlier by the
    // offset: a move at 2 s becomes 2.4 with an offset of 0.4.
    for (WebcamKeyframe& move : moves)
        move.time += offset;
    take.moves = std::move(moves);
    const std::optional<Uuid> replaced = std::exchange(takes->m_replacedTake, std::nullopt);
    ProjectEdits edits = takes->m_core.edits();
    // The old take leaves and the new one enters the same copy, so a single commit carries the
    // whole exchange.
    if (replaced)
        std::erase_if(edits.cameraTakes, [&](const CameraTake& old) { return old.id == *replaced; });
    edits.cameraTakes.push_back(take);
    edits.webcam.isVisible = true;
    takes->m_core.commit(std::nullopt, edits);
    takes->m_core.setSelection(EditorSelection::take(take.id));
    takes->m_core.setPlayhead(start);
}

void EditorTakes::moveTakeBubble(Point center, bool glides) {
    if (m_state.get().phase != TakeState::Phase::recording || !m_bubble.get())
        return;
    WebcamBubble bubble = *m_bubble.get();
    bubble.center = center;
    m_bubble.set(bubble);
    m_moves.push_back({std::max(0.0, m_core.playhead().get() - m_start), center, bubble.size, bubble.stretch, glides,
                       bubble.style()});
}

void EditorTakes::resizeTakeBubble(double size, double stretch, bool glides) {
    if (m_state.get().phase != TakeState::Phase::recording || !m_bubble.get())
        return;
    WebcamBubble bubble = *m_bubble.get();
    // The keyframe below records the clamped size, so the stored move matches the bubble on show.
    bubble.size = std::clamp(size, 0.15, 0.5);
    bubble.stretch = stretch;
    m_bubble.set(bubble);
    m_moves.push_back({std::max(0.0, m_core.playhead().get() - m_start), bubble.center, bubble.size, stretch, glides,
                       bubble.style()});
}

std::optional<CameraTake> EditorTakes::selectedTake() const {
    const auto& selected = m_core.selection().get();
    if (!selected || selected->kind != EditorSelection::Kind::take)
        return std::nullopt;
    for (const CameraTake& take : m_core.edits().cameraTakes)
        if (take.id == selected->id)
            return take;
    return std::nullopt;
}

void EditorTakes::endTakeForClosing() {
    ++m_run;
    m_call.cancel();
    if (m_recorder) {
        // The camera stops; what it recorded stays in the bundle but changes no document.
        std::shared_ptr<TakeRecorder> recorder = std::move(m_recorder);
        // The empty handle cannot be locked, so storeTake waits for the recorder to finish and
        // then returns without storing. The task is detached because no member keeps its handle.
        spawn(m_core.services().main, storeTake({}, recorder, {}, 0, 0)).detach();
    }
    m_state.set(TakeState::idle());
    m_bubble.set(std::nullopt);
}

}  // namespace mirovan
