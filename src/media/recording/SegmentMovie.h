#pragma once

#include <cstdint>
#include <memory>
#include <span>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "media/project/FFmpegPointers.h"
#include "media/project/MovieOutput.h"
#include "platform/core/ConfinedPath.h"

namespace mirovan {

// One segment file being written: a QuickTime movie with one H.264 track, cut into
// movie fragments of at most 2 s that reach the disk as they close, so a recording that
// is killed keeps every fragment written before. Times are microseconds from the
// segment's start. Not thread-safe; its writer's queue owns it.
class SegmentMovie {
public:
    // Creates the file (it must not exist) and writes the header. `extradata` is the
    // stream's parameter sets (Annex-B or avcC). On failure throws MediaError and removes
    // the half-made file.
    static std::unique_ptr<SegmentMovie> create(const ConfinedPath& path, int width, int height,
                                                std::span<const uint8_t> extradata);
    ~SegmentMovie();
    SegmentMovie(const SegmentMovie&) = delete;
    SegmentMovie& operator=(const SegmentMovie&) = delete;

    // Takes the packet's data (Annex-B or length-prefixed). `time` must increase. The
    // packet is held until the next one (or the close) gives its duration. Throws
    // MediaError.
    void write(AVPacket* packet, int64_t time);
    // Writes the held packet lasting until `end` (or one frame when `end` is not later)
    // and the trailer. Throws MediaError.
    void close(int64_t end);

private:
    SegmentMovie() = default;
    void writeHeld(int64_t duration);

    std::unique_ptr<MovieOutput> m_output;
    AVStream* m_stream = nullptr;
    PacketPtr m_held;
    int64_t m_heldTime = -1;
    bool m_closed = false;
};

}  // namespace mirovan
