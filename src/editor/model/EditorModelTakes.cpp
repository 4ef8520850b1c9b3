// Camera takes: a countdown, then the camera and voice recorded over silent playback.
#include "editor/model/EditorModel.h"

#include <chrono>

namespace mirovan {

namespace {

// Seconds between two looks at whether playback has ended.
constexpr double kTakePoll = 0.1;

}  // namespace

// One command with three meanings: it begins a take when idle, calls off a countdown, and ends a
// recording.
void EditorModel::startTake() {
    switch (m_takeState.get().phase) {
    case TakeState::Phase::idle: beginTake(std::nullopt, m_playhead.get()); break;
    case TakeState::Phase::countingDown:
        ++m_takeRun;  // the countdown's next step finds itself stale
        m_takeState.set(TakeState::idle());
        break;
    case TakeState::Phase::recording: finishTake(); break;
    }
}

// Starts where the old take starts. The old take stays in the edit until the new one is stored,
// and an unknown id does nothing.
void EditorModel::retake(const Uuid& id) {
    for (const CameraTake& take : m_storedEdits.cameraTakes)
        if (take.id == id) {
            beginTake(id, take.start);
            return;
        }
}

void EditorModel::beginTake(std::optional<Uuid> replacing, double at) {
    if (m_closed || m_takeState.get().phase != TakeState::Phase::idle)
        return;
    m_replacedTake = replacing;
    stop();
    setSelection(std::nullopt);
    // A start in the last half second goes back to the beginning. With an edit of 10 s, 9.5
    // becomes 0 while 9.4 is kept.
    setPlayhead(at >= outputDuration() - 0.5 ? 0 : at);
    const std::uint64_t run = ++m_takeRun;
    // A check that isn't provided counts as permission. Without the camera the phase stays idle
    // and no countdown runs; without the microphone the take goes on, only with no voice.
    if (m_services.cameraAllowed && !m_services.cameraAllowed()) {
        m_takeError.set("Mirovan can't use the camera. Allow it in System Settings \u203a Privacy & Security \u203a Camera.");
        return;
    }
    const bool voice = !m_services.microphoneAllowed || m_services.microphoneAllowed();
    countDown(3, run, voice);
}

// Shows `count` for one second, then calls itself with one less. From 3 it shows 3, 2 and 1, and
// recording starts after three seconds.
void EditorModel::countDown(int count, std::uint64_t run, bool voice) {
    m_takeState.set(TakeState::countingDown(count));
    std::weak_ptr<EditorModel> weak = weak_from_this();
    m_takeCall = m_services.main.postAfter(Seconds(1), [weak, count, run, voice] {
        auto model = weak.lock();
        // A cancelled or restarted countdown carries another run number.
        if (!model || model->m_takeRun != run || model->m_takeState.get() != TakeState::countingDown(count))
            return;
        if (count > 1)
            model->countDown(count - 1, run, voice);
        else
            model->startRecordingTake(run, voice);
    });
}

void EditorModel::startRecordingTake(std::uint64_t run, bool voice) {
    std::unique_ptr<TakeRecorder> recorder =
        m_services.makeTakeRecorder ? m_services.makeTakeRecorder(m_bundle) : nullptr;
    std::vector<std::string> problems;
    try {
        // Thrown inside the try so that a missing recorder ends the same way as a failed start:
        // back to idle with a message.
        if (!recorder)
            throw std::runtime_error("No camera is available.");
        problems = recorder->start(m_webcamDeviceID, voice);
    } catch (const std::exception& error) {
        m_takeState.set(TakeState::idle());
        m_takeError.set(std::string("The camera didn't start. ") + error.what());
        return;
    }
    // These problems didn't stop the camera. The first is shown, and an empty list clears an older
    // message.
    m_takeError.set(problems.empty() ? std::nullopt : std::optional<std::string>(problems.front()));
    // The member is set only after a successful start. From here on `noteTakeFrame` accepts a
    // frame, so the first-frame time is cleared before `play` runs.
    m_takeRecorder = std::move(recorder);
    m_takeStart = m_playhead.get();
    m_takeMoves.clear();
    m_takeFirstFrame.reset();
    m_takeBubble.set(m_storedEdits.webcam);
    const double wallClock =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    m_takeState.set(TakeState::recording(wallClock));
    const double length = outputDuration();
    const double start = m_playhead.get();
    stop();
    setPlayhead(std::min(length, std::max(0.0, start)));
    m_playStop = length;
    m_mutesPlayback = true;
    play();
    watchTake(run);
}

// Looks again every tenth of a second and finishes the take once playback has stopped, whatever
// stopped it.
void EditorModel::watchTake(std::uint64_t run) {
    std::weak_ptr<EditorModel> weak = weak_from_this();
    m_takeCall = m_services.main.postAfter(Seconds(kTakePoll), [weak, run] {
        auto model = weak.lock();
        if (!model || model->m_takeRun != run || model->m_takeState.get().phase != TakeState::Phase::recording)
            return;
        if (model->m_isPlaying.get())
            model->watchTake(run);
        else
            model->finishTake();
    });
}

// Keeps the time of the first frame of a recording only. Later calls, and calls with no recorder,
// change nothing.
void EditorModel::noteTakeFrame() {
    if (m_takeRecorder && !m_takeFirstFrame)
        m_takeFirstFrame = now();
}

void EditorModel::finishTake() {
    if (m_takeState.get().phase != TakeState::Phase::recording || !m_takeRecorder)
        return;
    // Leaving the recording phase first makes a second call, or a `watchTake` poll still waiting,
    // return without effect.
    m_takeState.set(TakeState::idle());
    // Shared from here on, so the task can hold the recorder while it finishes its files.
    std::shared_ptr<TakeRecorder> recorder = std::move(m_takeRecorder);
    std::vector<WebcamKeyframe> moves = std::move(m_takeMoves);
    m_takeMoves.clear();
    m_takeBubble.set(std::nullopt);
    stop();
    // The picture came some time after the camera began: that much of the take's own
    // video lies before the edit's first frame of it.
    const double offset = m_takeFirstFrame ? std::max(0.0, *m_takeFirstFrame - recorder->startedAt()) : 0;
    m_takeWork = spawn(m_services.main, storeTake(weak_from_this(), recorder, std::move(moves), m_takeStart, offset));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned.
// The recorder is finished before the model is looked at, so the recording is wound up even when
// the model is closed or gone.
Task<void> EditorModel::storeTake(std::weak_ptr<EditorModel> weak, std::shared_ptr<TakeRecorder> recorder,
                                  std::vector<WebcamKeyframe> moves, double start, double offset) {
    TakeRecorder::Recording recording = co_await recorder->finish();
    auto model = weak.lock();
    if (!model || model->m_closed)
        co_return;
    // More than 0.3 s must remain after the offset: 0.6 s of video with an offset of 0.4 leaves
    // 0.2 and is refused. A take that was to be replaced then stays in the edit.
    if (recording.video.empty() || recording.duration - offset <= 0.3) {
        model->m_takeError.set("Nothing came from the camera, so no take was saved.");
        co_return;
    }
    CameraTake take;
    take.start = start;
    take.offset = offset;
    take.duration = recording.duration;
    // A take can't run past the edit. With an edit of 10 s, a start at 7 and 4.4 s of video with
    // an offset of 0.4, the length is the smaller of 3 and 4, so 3.
    take.length = std::min(model->outputDuration() - start, recording.duration - offset);
    take.video = std::move(recording.video);
    take.voice = std::move(recording.voice);
    // Moves were timed from the take's start in the edit. Adding the offset puts them on the
    // video's own clock, so 1.0 becomes 1.4 with an offset of 0.4.
    for (WebcamKeyframe& move : moves)
        move.time += offset;
    take.moves = std::move(moves);
    const std::optional<Uuid> replaced = std::exchange(model->m_replacedTake, std::nullopt);
    // Copied after the wait, so changes made while the recorder finished are kept. Removing the
    // old take and adding the new one is a single commit.
    ProjectEdits edits = model->m_storedEdits;
    if (replaced)
        std::erase_if(edits.cameraTakes, [&](const CameraTake& old) { return old.id == *replaced; });
    edits.cameraTakes.push_back(take);
    edits.webcam.isVisible = true;
    model->commit(std::nullopt, edits);
    model->setSelection(EditorSelection::take(take.id));
    model->setPlayhead(start);
}

// Updates the live bubble and notes the same state as a keyframe, timed from the take's start: a
// playhead at 8.2 in a take from 7 gives 1.2.
void EditorModel::moveTakeBubble(Point center, bool glides) {
    if (m_takeState.get().phase != TakeState::Phase::recording || !m_takeBubble.get())
        return;
    WebcamBubble bubble = *m_takeBubble.get();
    bubble.center = center;
    m_takeBubble.set(bubble);
    m_takeMoves.push_back({std::max(0.0, m_playhead.get() - m_takeStart), center, bubble.size, bubble.stretch, glides,
                           bubble.style()});
}

void EditorModel::resizeTakeBubble(double size, double stretch, bool glides) {
    if (m_takeState.get().phase != TakeState::Phase::recording || !m_takeBubble.get())
        return;
    WebcamBubble bubble = *m_takeBubble.get();
    // The size is held between 0.15 and 0.5 before it reaches the bubble and the keyframe, so both
    // carry the same value. The stretch is stored as given.
    bubble.size = std::clamp(size, 0.15, 0.5);
    bubble.stretch = stretch;
    m_takeBubble.set(bubble);
    m_takeMoves.push_back({std::max(0.0, m_playhead.get() - m_takeStart), bubble.center, bubble.size, stretch, glides,
                           bubble.style()});
}

std::optional<CameraTake> EditorModel::selectedTake() const {
    const auto& selected = m_selection.get();
    if (!selected || selected->kind != EditorSelection::Kind::take)
        return std::nullopt;
    for (const CameraTake& take : m_storedEdits.cameraTakes)
        if (take.id == selected->id)
            return take;
    return std::nullopt;
}

void EditorModel::endTakeForClosing() {
    // The new run number makes a countdown or poll that still gets through return early.
    ++m_takeRun;
    m_takeCall.cancel();
    if (m_takeRecorder) {
        // The camera stops; what it recorded stays in the bundle but changes no document.
        std::shared_ptr<TakeRecorder> recorder = std::move(m_takeRecorder);
        // The empty model pointer makes `storeTake` return once the recorder has finished. The
        // task is detached because the closing model doesn't keep it.
        spawn(m_services.main, storeTake({}, recorder, {}, 0, 0)).detach();
    }
    m_takeState.set(TakeState::idle());
    m_takeBubble.set(std::nullopt);
}

}  // namespace mirovan
