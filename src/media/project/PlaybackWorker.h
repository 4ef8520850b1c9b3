#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QImage>

#include "media/project/ProjectContent.h"
#include "media/project/SequentialSegmentReader.h"
#include "media/project/WebcamFrames.h"
#include "model/look/StageCamera.h"
#include "platform/core/SerialExecutor.h"
#include "platform/core/Task.h"
#include "platform/core/Uuid.h"

namespace mirovan {

class ProjectRenderer;

// What a frame draws differently while a block is edited: the selected mask gets the
// selection ring, the one being followed is left out, and the camera may be held still.
struct EditingOverrides {
    std::optional<Uuid> selected;
    std::optional<Uuid> excluded;
    std::optional<StageCamera> camera;  // replaces the edit's camera
    friend bool operator==(const EditingOverrides&, const EditingOverrides&) = default;
};

// One displayed frame of a playback.
struct PlaybackFrame {
    std::optional<QImage> image;  // opaque RGB32 at the renderer's size; none when nothing was drawn
    StageCamera camera;
    std::optional<QImage> video{};  // the phone's screen picture drawn in it, as read
};

// Decodes and composes the frames of one playback away from the main thread. The
// editor makes one when play starts, primes it at the playhead, then awaits one frame
// per display tick (never two at once) and drops it when play stops. Screen video is
// read forward at most 2560 pixels on its long side, webcam video at most 640 x 640;
// a seek is the reader reopening where it is asked. Nothing fails: a missing picture
// is simply left out of the frame.
class PlaybackWorker {
public:
    explicit PlaybackWorker(const ProjectContent& content);
    ~PlaybackWorker();
    PlaybackWorker(const PlaybackWorker&) = delete;
    PlaybackWorker& operator=(const PlaybackWorker&) = delete;

    // Settles the renderer at edited time t and opens the decoder there, so that the
    // first tick does not wait for a file to open.
    Task<void> prime(std::shared_ptr<ProjectRenderer> renderer, double t);
    // The frame at edited time t, `dt` after the previous one (0…0.1 s). A renderer other
    // than the last one is settled at t first, so a settings change does not spring.
    // With a time tolerance the screen may show any recorded picture that close to the
    // asked one (scrubbing), which spares decoding.
    Task<PlaybackFrame> frame(std::shared_ptr<ProjectRenderer> renderer, double t, double dt,
                              EditingOverrides overrides = {}, double timeTolerance = 0);

    // The same work on the calling thread, for callers that are already off the main
    // thread. One call at a time.
    void primeNow(ProjectRenderer& renderer, double t);
    PlaybackFrame frameNow(ProjectRenderer& renderer, double t, double dt, const EditingOverrides& overrides = {},
                           double timeTolerance = 0);

    // Blocks until the priming and frames started so far have ended, so that nothing of
    // them runs past their owner. Their results go to their (cancelled) awaiters.
    void waitUntilIdle() { m_executor.waitUntilIdle(); }

    // The decoding bound for a recording of `video`: 2560 on the long side, never enlarged.
    static Size screenBound(Size video);

private:
    SequentialSegmentReader m_reader;
    WebcamFrames m_webcam;
    std::optional<std::uint64_t> m_current;  // generation of the renderer last settled
    // Last, so that it is destroyed first: pending work finishes while the readers live.
    SerialExecutor m_executor;
};

}  // namespace mirovan
