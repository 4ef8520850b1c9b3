#include "media/project/ProjectFrameGrabber.h"

#include <limits>
#include <string>

#include "media/project/SegmentSnapshotter.h"

namespace mirovan {

namespace {

constexpr double kTolerance = 0.05;

}  // namespace

std::map<double, GrabbedFrame> grabFrames(const std::vector<double>& times, const std::vector<VideoSegment>& segments,
                                          const ProjectBundle& bundle, double maximumSide) {
    std::map<double, GrabbedFrame> grabbed;
    // One still maker per file, over the whole file: times below are within the file.
    std::map<std::string, SegmentSnapshotter> files;
    for (const double t : times) {
        auto segment = segments.rend();
        for (auto candidate = segments.rbegin(); candidate != segments.rend(); ++candidate) {
            if (candidate->start <= t) {
                segment = candidate;
                break;
            }
        }
        if (segment == segments.rend() || t >= segment->end) {
            grabbed.erase(t);
            continue;
        }
        auto file = files.find(segment->file);
        if (file == files.end()) {
            const SegmentFile whole{bundle.recordingFile(segment->file), 0, std::numeric_limits<double>::max(),
                                    segment->width, segment->height};
            file = files.try_emplace(segment->file, std::vector<SegmentFile>{whole}, kTolerance).first;
        }
        auto still = file->second.image(t - segment->start, {maximumSide, maximumSide});
        if (still)
            grabbed.insert_or_assign(t, GrabbedFrame{std::move(still->image), still->time + segment->start});
        else
            grabbed.erase(t);
    }
    return grabbed;
}

}  // namespace mirovan
