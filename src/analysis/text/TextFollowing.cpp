#include "analysis/text/TextFollowing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/text/TextFollowRun.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

// At most this many seconds of frames are held at once in the backward pass; the
// recorder writes a key frame every 2 s, so a window is normally one key-frame interval.
constexpr double kLongestWindow = 2.5;

void report(const std::function<void(double)>& progress, double fraction) {
    if (progress)
        progress(std::clamp(fraction, 0.0, 1.0));
}

}  // namespace

std::vector<std::pair<double, double>> backwardWindows(const std::vector<double>& keyFrames, double end,
                                                       double longest) {
    std::vector<double> starts{0};
    for (double k : keyFrames)
        if (k > starts.back() && k < end)
            starts.push_back(k);
    std::vector<std::pair<double, double>> windows;
    double upper = end;
    for (auto k = starts.rbegin(); k != starts.rend(); ++k) {
        const int parts = std::max(1, int(std::ceil((upper - *k) / longest - 1e-9)));
        const double part = (upper - *k) / parts;
        for (int i = parts - 1; i >= 0; --i)
            windows.emplace_back(*k + i * part, *k + (i + 1) * part);
        upper = *k;
    }
    return windows;
}

void readFramesBackward(const ProjectContent& content, double end,
                        const std::function<void(const AnalysisFrame&)>& visit,
                        const std::function<void(double)>& windowDone, std::stop_token stop) {
    if (end <= 0)
        return;
    std::optional<SmartMaskFrameStream> stream;  // one decoder sought from window to window
    for (const auto& [lower, upper] : backwardWindows(readSyncFrameTimes(content, 0, end, stop), end, kLongestWindow)) {
        // A window starts on its key frame, so each frame is decoded once; its frames are
        // held (a key-frame interval, 2 s in our recordings) to be visited newest first.
        std::vector<AnalysisFrame> window;
        if (stream)
            stream->restart(content, lower, upper);
        else
            stream.emplace(content, lower, upper, AnalysisFrameSize{.maxHeight = 1600.0});
        while (std::optional<AnalysisFrame> frame = stream->next(stop))
            if (frame->time < upper - 0.0005 && frame->time >= lower - 0.0005)
                window.push_back(std::move(*frame));
        for (auto frame = window.rbegin(); frame != window.rend(); ++frame) {
            if (stop.stop_requested())
                throw CancelledError();
            visit(*frame);
        }
        if (windowDone)
            windowDone(lower);
    }
}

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
        content, end, [&](const AnalysisFrame& frame) { backward.observe(frame.image, frame.time); },
        [&](double lower) { report(progress, (duration - lower) / span); }, stop);

    std::vector<TextSighting> sightings(backward.sightings().rbegin(), backward.sightings().rend());
    sightings.insert(sightings.end(), forward.sightings().begin(), forward.sightings().end());
    return sightings;
}

}  // namespace mirovan
