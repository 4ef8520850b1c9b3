#include "analysis/smartmask/FrameTemplateSearch.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "media/project/ProjectFrameGrabber.h"
#include "model/mask/PatchMatching.h"

namespace mirovan::FrameTemplateSearch {

namespace {

constexpr std::size_t kBatch = 30;
constexpr double kNarrowReach = 1.5;
constexpr float kSure = 0.85f;
constexpr float kSteady = 0.6f;
constexpr float kLikeTemplate = 0.6f;
constexpr float kStillResembles = 0.45f;

struct Seen {
    GrayFrame gray;
    double time = 0;
};

}  // namespace

FramePictures recordingPictures(const ProjectContent& content) {
    // Kept from batch to batch of one search: the decoder goes straight on where the last
    // batch stopped, and the gray threads stay.
    struct Kept {
        explicit Kept(const ProjectContent& content) : grabber(content.segments, content.bundle), graying(kGrayWidth) {}
        ProjectFrameGrabber grabber;
        GrayingThread graying;
    };
    auto kept = std::make_shared<Kept>(content);
    return [kept](const std::vector<double>& times, std::vector<std::vector<uint8_t>> spare) {
        // In time order one decoder runs straight through; a backward batch would seek per frame.
        std::vector<double> ascending = times;
        std::sort(ascending.begin(), ascending.end());
        kept->graying.reuse(std::move(spare));
        // Decoded at the gray frames' width, so that making them gray needs no second scaling.
        kept->grabber.grab(ascending, Size{double(kGrayWidth), 0}, [&](double time, std::optional<GrabbedFrame> still) {
            if (still)
                kept->graying.add(time, std::move(still->image), still->time);
        });
        return kept->graying.takeBatch();
    };
}

std::vector<MaskKey> follow(const std::vector<double>& probeTimes, const Rect& rect, const FramePictures& pictures,
                            std::size_t progressOffset, double total, const std::function<void(double)>& progress,
                            std::stop_token stop) {
    std::vector<MaskKey> keys;
    if (probeTimes.empty())
        return keys;
    keys.push_back({probeTimes.front(), rect, false});
    Rect current = rect;
    double lastDx = 0, lastDy = 0;
    bool guessing = false;
    std::optional<GrayFrame> anchor;
    std::optional<Seen> previous;
    // Cells of a frame the search is done with, for the next one to be written over.
    std::vector<float> unused;
    std::vector<std::vector<uint8_t>> spare;

    bool ended = false;
    for (std::size_t begin = 0; begin < probeTimes.size() && !ended; begin += kBatch) {
        if (stop.stop_requested())
            break;
        const std::size_t end = std::min(begin + kBatch, probeTimes.size());
        const std::vector<double> batch(probeTimes.begin() + std::ptrdiff_t(begin),
                                        probeTimes.begin() + std::ptrdiff_t(end));
        std::map<double, GrayPicture> grabbed = pictures(batch, std::exchange(spare, {}));
        for (const double probe : batch) {
            const auto picture = grabbed.find(probe);
            if (picture == grabbed.end()) {
                ended = true;
                break;
            }
            // Two probes that fell on one frame count once.
            if (previous && picture->second.time == previous->time)
                continue;
            GrayFrame gray = grayFrameOf(picture->second.gray, std::move(unused));
            const double frameTime = picture->second.time;
            if (!anchor) {
                anchor = gray;
                previous = Seen{std::move(gray), frameTime};
                continue;
            }
            const auto resemblesTemplate = [&](const Rect& place, float least) {
                return patchSimilarity(*anchor, gray, rect, place) >= least;
            };
            if (!guessing) {
                PatchMatch match = findPatchMatch(previous->gray, gray, current, kNarrowReach);
                // Content that jumped (a fast scroll) is looked for over the whole height.
                if (match.score < kSure && current.height() > 0) {
                    const PatchMatch wide = findPatchMatch(previous->gray, gray, current, 1 / current.height());
                    if (wide.score > match.score)
                        match = wide;
                }
                const double dx = match.rect.minX() - current.minX();
                const double dy = match.rect.minY() - current.minY();
                const bool steady = std::abs(dy - lastDy) <= 0.5 * current.height() &&
                                    std::abs(dx - lastDx) <= 0.5 * current.width();
                if ((match.score >= kSure || (match.score >= kSteady && steady)) &&
                    resemblesTemplate(match.rect, kLikeTemplate)) {
                    keys.push_back({frameTime, match.rect, false});
                    current = match.rect;
                    lastDx = dx;
                    lastDy = dy;
                } else if (resemblesTemplate(current, kStillResembles)) {
                    keys.push_back({frameTime, current, true});
                    guessing = true;
                } else {
                    ended = true;
                    break;
                }
            } else if (resemblesTemplate(current, kStillResembles)) {
                keys.push_back({frameTime, current, true});
            } else {
                ended = true;
                break;
            }
            unused = std::move(previous->gray.pixels);
            previous = Seen{std::move(gray), frameTime};
        }
        for (auto& probed : grabbed)
            spare.push_back(std::move(probed.second.gray.levels));
        if (progress && !ended)
            progress(double(progressOffset + end) / total);
    }
    if (!spare.empty())
        pictures({}, std::move(spare));
    return keys;
}

}  // namespace mirovan::FrameTemplateSearch
