#pragma once

#include <map>
#include <vector>

#include <QImage>

#include "media/project/ProjectBundle.h"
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

}  // namespace mirovan
