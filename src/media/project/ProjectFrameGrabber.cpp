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
    grabFrames(times, segments, bundle, Size{maximumSide, maximumSide}, [&](double time, std::optional<GrabbedFrame> still) {
        if (still)
            grabbed.insert_or_assign(time, std::move(*still));
        else
            grabbed.erase(time);
    });
    return grabbed;
}

void grabFrames(const std::vector<double>& times, const std::vector<VideoSegment>& segments,
                const ProjectBundle& bundle, Size maximumSize,
                const std::function<void(double time, std::optional<GrabbedFrame> still)>& deliver) {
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
            deliver(t, std::nullopt);
            continue;
        }
        auto file = files.find(segment->file);
        if (file == files.end()) {
            const SegmentFile whole{bundle.recordingFile(segment->file), 0, std::numeric_limits<double>::max(),
                                    segment->width, segment->height};
            file = files.try_emplace(segment->file, std::vector<SegmentFile>{whole}, kTolerance).first;
        }
        auto still = file->second.image(t - segment->start, maximumSize);
        if (still)
            deliver(t, GrabbedFrame{std::move(still->image), still->time + segment->start});
        else
            deliver(t, std::nullopt);
    }
}

}  // namespace mirovan
