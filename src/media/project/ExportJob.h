#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "media/project/MovieWriter.h"
#include "media/project/ProjectAudioMixdown.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/SerialExecutor.h"

namespace mirovan {

class ProjectRenderer;
class SequentialSegmentReader;

// The background half of an export: mixes the sound, renders every frame of the edit
// through the renderer and writes frames and sound into the movie, interleaved. Frames
// are decoded, composed and converted on one of its threads while the encoder, fed on
// the other, takes the ones before; they wait in order, at most kFramesInFlight of them, so
// memory stays bounded and frames and progress come out exactly as one frame at a time
// would give them. The sound is mixed a piece at a time as the movie needs it, from the
// first frame on, so that it is never held whole.
class ExportJob {
public:
    // Converted frames waiting for the encoder: enough to cover a frame that takes longer
    // than usual to draw. The encoders copy each frame they are given into pictures of
    // their own, so frames waiting beyond these would only hold memory (each is a whole
    // picture of the movie) while the encoder's lookahead already keeps it busy. Larger
    // frames wait fewer at a time, within what four frames of portrait 1080p 8-bit video
    // hold, but never fewer than two.
    static constexpr int kFramesInFlight = 4;
    static constexpr std::size_t kBytesInFlight = std::size_t(kFramesInFlight) * 1080 * 1920 * 3 / 2;
    static int framesInFlight(std::size_t frameBytes);
    static constexpr int kAudioRate = 48000;
    static constexpr int kProgressInterval = 15;
    // How far below the thread that runs it an export's work runs: its encoder (opened
    // on a thread at this priority, whose threads inherit it) and the thread feeding it.
    // Below the window's thread, a cancel or a click is answered at once rather than
    // after the encoder's threads have had their turns on a busy machine.
    static constexpr int kEncoderNiceness = 4;
    // How much further back the drawing and decoding of frames stand than the encoder:
    // from a thread of normal priority, to the lowest there is. The encoder's threads
    // leave gaps on the cores as they wait for one another; work of lower priority fills
    // those gaps instead of taking turns with the encoder, and the frames waiting in the
    // queue keep the encoder fed meanwhile. The further back, the less often it cuts
    // into the encoder's turns and cools its caches: two cores exported a few hundredths
    // faster than 8 steps back.
    static constexpr int kPreparingNiceness = 15;

    // Where a job's work runs, below the thread that makes them: the encoder, which is
    // opened on `encoding` so that its own threads take that priority, and the feeding of
    // it; the drawing of frames, with the reading of the recording beside it.
    struct Threads {
        Threads();

        SerialExecutor encoding;
        SerialExecutor drawing;
    };

    // `screen` reads the recording, already on frame 0's picture (`ExportFrames::firstPicture`);
    // `writer` was made on `threads->encoding`.
    ExportJob(ProjectContent content, ProjectEdits edits, std::unique_ptr<ProjectRenderer> renderer,
              std::unique_ptr<MovieWriter> writer, std::unique_ptr<SequentialSegmentReader> screen, int fps,
              bool hasAudio, std::unique_ptr<Threads> threads);
    ~ExportJob();

    // max(1, ceil(duration x fps)) in 64-bit arithmetic that saturates.
    static int64_t frameCount(double duration, int fps);

    // Writes the whole movie. `progress` gets frame / frameCount every 15 frames, from
    // the thread that feeds the encoder. Throws the first error met, or CancelledError
    // once `stop` is requested (checked between frames and in every wait). Stopped, it
    // returns at once; the destructor waits for the frame being prepared and the one
    // being encoded.
    void run(std::stop_token stop, const std::function<void(double)>& progress);

    // After a stopped run: waits for the frame being prepared and the one being encoded,
    // after which the recording is closed; the encoder stays open until the job goes.
    void join();

    MovieWriter& writer() { return *m_writer; }
    // After a run: why the edit's music was left out of the movie, for the user.
    std::optional<std::string> soundWarning() const;

private:
    class FrameQueue;
    class Written;

    void prepareFrames(int64_t count, FrameQueue& queue);
    // The encoder's side of the queue, then the sound's tail and the file's end.
    void write(int64_t count, const std::stop_token& stop, const std::function<void(double)>& progress);
    void startMix(const std::stop_token& stop);
    void pushAudio(int64_t bound);
    void finishAudioWhenDone();

    ProjectContent m_content;
    ProjectEdits m_edits;
    std::unique_ptr<ProjectRenderer> m_renderer;
    std::unique_ptr<MovieWriter> m_writer;
    std::unique_ptr<SequentialSegmentReader> m_screen;
    int m_fps;
    bool m_hasAudio;
    std::unique_ptr<ProjectAudioMixdown> m_mixdown;
    std::optional<std::string> m_soundWarning;
    std::vector<float> m_left;
    std::vector<float> m_right;
    int64_t m_sampleCount = 0;
    int64_t m_audioPosition = 0;
    std::unique_ptr<FrameQueue> m_queue;
    std::unique_ptr<Written> m_written;
    // Last: they finish before the members their work reads go.
    std::unique_ptr<Threads> m_threads;
};

}  // namespace mirovan
