#include "analysis/text/TextFollowing.h"

#include <algorithm>
#include <limits>

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/text/TextFollowRun.h"

namespace mirovan {

namespace {

void report(const std::function<void(double)>& progress, double fraction) {
    if (progress)
        progress(std::clamp(fraction, 0.0, 1.0));
}

}  // namespace

std::vector<TextSighting> trackText(const std::string& target, const Rect& hint, double start,
                                    const ProjectContent& content, const std::function<void(double)>& progress,
                                    std::stop_token stop) {
    const double duration = std::max(0.0, content.meta.duration);
    const double span = duration > 0.001 ? duration : 0.001;
    start = std::clamp(start, 0.0, duration);

    TextFollowRun forward(target, hint, start);
    SmartMaskFrameStream frames(content, start, std::numeric_limits<double>::infinity(), {.native = true});
    while (std::optional<AnalysisFrame> frame = frames.next(stop)) {
        forward.observe(frame->image, frame->time);
        report(progress, frame->time <= start ? 0 : (frame->time - start) / span);
    }

    TextFollowRun backward(target, hint, start);
    double end = start;
    if (!forward.sightings().empty())
        end = std::min(end, forward.sightings().front().time);
    readFramesBackward(
        content, 0, end, {.maxHeight = 1600.0},
        [&](const AnalysisFrame& frame) {
            backward.observe(frame.image, frame.time);
            return true;
        },
        [&](double lower) { report(progress, (duration - lower) / span); }, stop);

    std::vector<TextSighting> sightings(backward.sightings().rbegin(), backward.sightings().rend());
    sightings.insert(sightings.end(), forward.sightings().begin(), forward.sightings().end());
    return sightings;
}

}  // namespace mirovan
