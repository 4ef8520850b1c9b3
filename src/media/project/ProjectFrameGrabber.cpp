/*
 * Finds the segment that covers a requested recording time, turns the time into one within that
 * segment's file, and hands the decoded still to a callback with its time shifted back to the
 * recording. The free functions wrap a short-lived ProjectFrameGrabber, and the map version
 * collects what the callback receives. File decoders are made on first use and kept in the object,
 * so they outlast one request.
 */
#include "media/project/ProjectFrameGrabber.h"

#include <limits>
#include <string>
#include <utility>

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
    ProjectFrameGrabber(segments, bundle).grab(times, maximumSize, deliver);
}

ProjectFrameGrabber::ProjectFrameGrabber(std::vector<VideoSegment> segments, ProjectBundle bundle)
    : m_segments(std::move(segments)), m_bundle(std::move(bundle)) {}

void ProjectFrameGrabber::grab(const std::vector<double>& times, Size maximumSize,
                               const std::function<void(double time, std::optional<GrabbedFrame> still)>& deliver) {
    for (const double t : times) {
        auto segment = m_segments.rend();
        // Searching backwards finds the latest start only if the segments are sorted by start.
        // With segments 0–4 and 6–9, time 5 picks the first, has passed its end and gets no still.
        for (auto candidate = m_segments.rbegin(); candidate != m_segments.rend(); ++candidate) {
            if (candidate->start <= t) {
                segment = candidate;
                break;
            }
        }
        if (segment == m_segments.rend() || t >= segment->end) {
            deliver(t, std::nullopt);
            continue;
        }
        auto file = m_files.find(segment->file);
        if (file == m_files.end()) {
            // Times below are within the file.
            const SegmentFile whole{m_bundle.recordingFile(segment->file), 0, std::numeric_limits<double>::max(),
                                    segment->width, segment->height};
            // The open-ended range lets later segments of this file reuse the entry; its width and
            // height stay those of the segment that first needed it.
            file = m_files.try_emplace(segment->file, std::vector<SegmentFile>{whole}, kTolerance).first;
        }
        auto still = file->second.image(t - segment->start, maximumSize);
        if (still)
            deliver(t, GrabbedFrame{std::move(still->image), still->time + segment->start});
        else
            deliver(t, std::nullopt);
    }
}

}  // namespace mirovan
