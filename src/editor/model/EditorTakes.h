#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorPlayback.h"
#include "editor/model/TakeRecorder.h"
#include "editor/model/TakeState.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// Camera takes: a countdown, then the camera and voice recorded over silent playback to
// the end of the edit, stored as a take of the document when playback ends.
class EditorTakes {
public:
    EditorTakes(EditorCore& core, EditorPlayback& playback);
    ~EditorTakes();
    EditorTakes(const EditorTakes&) = delete;
    EditorTakes& operator=(const EditorTakes&) = delete;

    // The take control: begins a take at the playhead, cancels a countdown, or ends the
    // take that records.
    void startTake();
    void retake(const Uuid& id);
    void beginTake(std::optional<Uuid> replacing, double at);
    void finishTake();
    void moveTakeBubble(Point center, bool glides);
    void resizeTakeBubble(double size, double stretch, bool glides);
    std::optional<CameraTake> selectedTake() const;

    const Observed<TakeState>& takeState() const { return m_state; }
    const Observed<std::optional<std::string>>& takeError() const { return m_error; }
    void dismissTakeError() { m_error.set(std::nullopt); }
    const Observed<std::optional<WebcamBubble>>& takeBubble() const { return m_bubble; }
    // The camera's newest picture while a take records; null otherwise.
    VideoFrameRef takePicture() const { return m_recorder ? m_recorder->latestPicture() : nullptr; }

    // Told of every frame playback shows: the first one of a take marks where its
    // picture begins.
    void noteTakeFrame();
    // As the editor closes: the camera stops and nothing of the take reaches the document.
    void endTakeForClosing();

private:
    void countDown(int count, std::uint64_t run, bool voice);
    void startRecordingTake(std::uint64_t run, bool voice);
    void watchTake(std::uint64_t run);
    static Task<void> storeTake(EditorPartRef<EditorTakes> self, std::shared_ptr<TakeRecorder> recorder,
                                std::vector<WebcamKeyframe> moves, double start, double offset);

    EditorCore& m_core;
    EditorPlayback& m_playback;
    Observed<TakeState> m_state;
    Observed<std::optional<std::string>> m_error;
    Observed<std::optional<WebcamBubble>> m_bubble;
    std::uint64_t m_run = 0;  // each take run and each cancel takes a new number
    DelayedCall m_call;
    TaskHandle m_work;
    std::unique_ptr<TakeRecorder> m_recorder;
    double m_start = 0;
    std::vector<WebcamKeyframe> m_moves;
    std::optional<Uuid> m_replacedTake;
    std::optional<double> m_firstFrame;  // steady seconds of the take's first frame
};

}  // namespace mirovan
