#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

#include "media/project/SequentialSegmentReader.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/SerialExecutor.h"

namespace mirovan {

// The recording's pictures at an export's frame times, decoded on a thread of their own a
// few frames ahead of the frame being drawn: the reader decodes on that one thread,
// which costs less processor time than a decoder spread over threads of its own, and the
// decoding still overlaps the drawing. They come as decoded, so that each is converted
// once, at the size its frame draws it.
class ExportScreenPictures {
public:
    // Frame i shows the recording at `timeline.sourceTime(i / fps)`. The reading runs at
    // `reading`, by default the priority of the thread making this.
    ExportScreenPictures(std::unique_ptr<SequentialSegmentReader> screen, EditTimeline timeline, int fps,
                         ThreadPriority reading = ThreadPriority::ofThisThread());
    // Stops the reading, after the picture being decoded if any.
    ~ExportScreenPictures();

    // The picture of the next frame, 0, 1, 2, …; none where the recording has none.
    // Throws what the reading threw, once the pictures read before it are taken.
    std::optional<DecodedFrame> next();

private:
    void read(std::stop_token stop);

    std::unique_ptr<SequentialSegmentReader> m_screen;
    const EditTimeline m_timeline;
    const double m_frameTime;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<std::optional<DecodedFrame>> m_ready;
    std::exception_ptr m_failure;
    std::stop_source m_stop;
    SerialExecutor m_reading;  // last: it finishes the reading before the members it reads go
};

}  // namespace mirovan
