#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QImage>

#include "media/project/ProjectBundle.h"
#include "media/project/SegmentSnapshotter.h"
#include "platform/core/Geometry.h"
#include "model/project/recording/VideoSegment.h"

namespace mirovan {

// A still of the recording and the recording time of the frame it shows.
struct GrabbedFrame {
    QImage image;  // premultiplied ARGB32, upright
    double time = 0;
};

// Stills of the recording at `times`, in the order given, each within 0.05 s of its time
// and at most `maximumSide` pixels on either side (never enlarged). A time is shown by
// the last segment starting at or before it; times before every segment, at or past the
// end of their segment, or whose frame cannot be read are left out (a time asked twice
// keeps its last answer). Segments from one file share one decoder. Runs on the calling
// thread and never fails.
std::map<double, GrabbedFrame> grabFrames(const std::vector<double>& times, const std::vector<VideoSegment>& segments,
                                          const ProjectBundle& bundle, double maximumSide);

// The same stills, fitted inside `maximumSize` (a side of 0 is unbounded), handed to
// `deliver` one by one as each is decoded, in the order of `times`; a time left out is
// handed over with no still.
void grabFrames(const std::vector<double>& times, const std::vector<VideoSegment>& segments,
                const ProjectBundle& bundle, Size maximumSize,
                const std::function<void(double time, std::optional<GrabbedFrame> still)>& deliver);

// The stills of `grabFrames` over a series of requests: each file's decoder stays open
// where the last request left it, so a request that carries on in time decodes straight
// on instead of opening the file and seeking again. One caller at a time.
class ProjectFrameGrabber {
public:
    ProjectFrameGrabber(std::vector<VideoSegment> segments, ProjectBundle bundle);

    void grab(const std::vector<double>& times, Size maximumSize,
              const std::function<void(double time, std::optional<GrabbedFrame> still)>& deliver);

private:
    std::vector<VideoSegment> m_segments;
    ProjectBundle m_bundle;
    // One still maker per file, over the whole file.
    std::map<std::string, SegmentSnapshotter> m_files;
};

}  // namespace mirovan
