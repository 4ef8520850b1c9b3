#pragma once

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/recording/SegmentMovie.h"
#include "model/project/recording/VideoSegment.h"
#include "platform/core/ConfinedPath.h"

namespace mirovan {

// The numbered segment files of one video track ("video-0.mov", "video-1.mov", ...) and
// their list: one file open at a time, each of one pixel size. Times are recording
// seconds. Lives on its writer's queue.
class SegmentSeries {
public:
    SegmentSeries(ConfinedPath folder, std::string prefix);

    bool isOpen() const { return m_movie != nullptr; }
    // Opens the next file; on failure stores the problem, lists nothing and returns false.
    bool open(int width, int height, double time, std::span<const uint8_t> extradata);
    // Writes one compressed picture of the open file at `time`, which must be later than
    // the previous one. A failure stores the problem and closes the file at the last
    // good picture.
    bool write(AVPacket* packet, double time);
    // Ends the open file, lasting until `time` when that is later than its last picture.
    void close(double time);

    const VideoSegment* current() const { return m_movie ? &m_segments.back() : nullptr; }
    const std::vector<VideoSegment>& segments() const { return m_segments; }
    std::exception_ptr problem() const { return m_problem; }
    void setProblem(std::exception_ptr problem);
    const std::string& prefix() const { return m_prefix; }

private:
    const ConfinedPath m_folder;
    const std::string m_prefix;
    std::vector<VideoSegment> m_segments;
    std::unique_ptr<SegmentMovie> m_movie;
    std::exception_ptr m_problem;
};

}  // namespace mirovan
