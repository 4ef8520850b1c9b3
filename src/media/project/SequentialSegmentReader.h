#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "media/project/SegmentDecoder.h"
#include "media/project/SegmentFile.h"
#include "platform/core/Geometry.h"
#include "video/PictureBox.h"
#include "video/PictureConverter.h"
#include "video/VideoFrame.h"

namespace mirovan {

// A recorded frame with its recording time.
struct TimedFrame {
    double time = 0;
    VideoFrameRef frame;
};

// A recorded picture as its decoder made it, with its recording time and the clockwise
// quarter turns that stand it upright: for a caller that converts it at the size it draws.
struct DecodedFrame {
    double time = 0;
    std::shared_ptr<const AVFrame> picture;
    int quarterTurns = 0;
    // Where `picture` differs from the picture `changesSince` (`changedBoxes`), when that
    // was worked out as it was decoded, while both were fresh in the cache.
    const AVFrame* changesSince = nullptr;
    std::vector<PictureBox> changes;
};

// Finds the frame showing at a recording time by decoding forward through the
// segments, which is cheap when the time only moves forward in small steps (playback,
// export). Forward steps of up to 1 s are decoded through; anything else reopens the
// reading 0.05 s before the requested time. One caller at a time; a failure yields no
// frame, never an error.
// Asked with a time tolerance (a scrubbed playhead), it answers with any picture that
// close, decoding only as far as it must, and keeps a smaller copy every 0.2 s of what
// it decodes that way, so that a playhead dragged back finds them without seeking; an
// exact request lets them go.
class SequentialSegmentReader {
public:
    // Frames are BGRA; with a maximum size they are scaled down (never up) to fit it,
    // with even sides, in the same pass that converts them. `DecoderThreads::one`
    // decodes and converts on the caller's thread alone.
    SequentialSegmentReader(std::vector<SegmentFile> segments, std::optional<Size> maximumSize = std::nullopt,
                            DecoderThreads threads = DecoderThreads::several);
    ~SequentialSegmentReader();

    std::optional<TimedFrame> frame(double time, double tolerance = 0);
    // The decoder's picture of `frame(time)`, unconverted. A reader is asked one way only:
    // a picture `frame` has converted is no longer held as decoded.
    std::optional<DecodedFrame> decoded(double time);

    // The decoded size for a segment of width x height under the maximum: both sides
    // times min(1, W / width, H / height), rounded, then made even.
    static std::pair<int, int> scaledSize(int width, int height, Size maximum);

private:
    struct Pending {
        double time = 0;
        std::shared_ptr<AVFrame> picture;  // the decoder's, until converted
        VideoFrameRef converted;
        int quarterTurns = 0;  // to stand it upright
    };

    bool needsReopen(size_t index, double time) const;
    // Whether `pending` is of segment `index` and within `tolerance` of `time`.
    bool isNear(const std::optional<Pending>& pending, size_t index, double time, double tolerance) const;
    // Decodes forward to the picture showing at `time` in segment `index`: the current
    // one, or the first when none comes before `time`.
    Pending* decodeTo(size_t index, double time, double tolerance);
    void open(size_t index, double time);
    std::optional<TimedFrame> deliver(Pending& pending);
    std::optional<TimedFrame> keptNear(double time, double tolerance) const;
    void keep(const TimedFrame& frame);

    std::vector<SegmentFile> m_segments;
    std::optional<Size> m_maximumSize;
    DecoderThreads m_threads;
    std::optional<size_t> m_index;
    std::unique_ptr<SegmentDecoder> m_reading;
    bool m_readingCancelled = false;
    std::optional<Pending> m_current;
    std::optional<Pending> m_upcoming;
    PictureConverter m_converter;
    std::deque<TimedFrame> m_kept;  // in the order they were kept
    std::size_t m_keptBytes = 0;
};

}  // namespace mirovan
