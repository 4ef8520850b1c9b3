#include "analysis/smartmask/FrameTemplateSearch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "media/project/ProjectFrameGrabber.h"
#include "model/mask/PatchMatching.h"
#include "model/mask/PatchRefinement.h"
#include "platform/core/ThreadPool.h"

namespace mirovan::FrameTemplateSearch {

namespace {

constexpr std::size_t kBatch = 30;
constexpr double kNarrowReach = 1.5;
constexpr float kSure = 0.85f;
constexpr float kSteady = 0.6f;
constexpr float kLikeTemplate = 0.6f;
constexpr float kStillResembles = 0.45f;

struct Seen {
    GrayLevels gray;
    double time = 0;
};

// How far from the gray frames' match a full-size match is looked for: the gray match
// is off by up to a gray pixel, and the peak's neighbours are needed on each side.
int fullSizeRadius(const GrayLevels& fullSize) { return int(std::ceil(double(fullSize.width) / kGrayWidth)) + 2; }

// The threads of every content follow in the process, kept for its life: a thread's first
// follow faults in the memory it works in, which later follows find ready. Decoders are
// opened and run on one thread, so each follow's decoder takes the memory the last one
// gave back rather than a fresh arena's.
Executor& decodingThread() {
    static ThreadPool thread(1, "Mirovan.Decode");
    return thread;
}
Executor& grayingThreads() {
    static ThreadPool threads(2, "Mirovan.Gray");
    return threads;
}

std::vector<double> ascending(std::vector<double> times) {
    // In time order one decoder runs straight through; a backward batch would seek per frame.
    std::sort(times.begin(), times.end());
    return times;
}

// One search's decoder and gray cells, shared with the batch being decoded.
struct RecordingDecoding {
    explicit RecordingDecoding(const ProjectContent& content)
        : grabber(content.segments, content.bundle), graying(kGrayWidth, grayingThreads(), true) {}
    ProjectFrameGrabber grabber;
    GrayingQueue graying;
};

// A batch being decoded and made gray on the content-follow threads.
struct PendingBatch {
    explicit PendingBatch(std::vector<double> times) : times(std::move(times)) {}
    const std::vector<double> times;  // ascending
    // Cleared when nobody will ask for the batch: its decoding stops at the next picture.
    std::atomic<bool> wanted = true;
    std::mutex mutex;
    std::condition_variable_any ready;
    bool done = false;
    std::map<double, GrayPicture> pictures;
    std::exception_ptr failure;  // the decoding threw
};

// The pictures of one search and those after it: the requests announced are decoded one
// after another, in the order they will be asked for, while the search works on the one
// before.
class RecordingPictures {
public:
    explicit RecordingPictures(const ProjectContent& content)
        : m_decoding(std::make_shared<RecordingDecoding>(content)) {}
    ~RecordingPictures() { dropFrom(0); }
    RecordingPictures(const RecordingPictures&) = delete;
    RecordingPictures& operator=(const RecordingPictures&) = delete;

    std::map<double, GrayPicture> take(const std::vector<double>& times,
                                       const std::vector<std::vector<double>>& upcoming,
                                       std::vector<std::vector<uint8_t>> spare, std::stop_token stop) {
        m_decoding->graying.reuse(std::move(spare));
        // This request, then those announced. Batches already started for the same requests
        // go on; the rest are dropped. The new ones start before this one is waited for, so
        // that the decoder goes on while the search wakes up.
        std::vector<std::vector<double>> wanted;
        if (!times.empty())
            wanted.push_back(ascending(times));
        for (const std::vector<double>& request : upcoming)
            wanted.push_back(ascending(request));
        std::size_t kept = 0;
        while (kept < m_ahead.size() && kept < wanted.size() && m_ahead[kept]->times == wanted[kept])
            ++kept;
        dropFrom(kept);
        for (std::size_t i = kept; i < wanted.size(); ++i)
            m_ahead.push_back(start(std::move(wanted[i])));
        if (times.empty())
            return {};
        const std::shared_ptr<PendingBatch> batch = std::move(m_ahead.front());
        m_ahead.pop_front();
        return waitFor(*batch, stop);
    }

private:
    std::shared_ptr<PendingBatch> start(std::vector<double> times) {
        auto batch = std::make_shared<PendingBatch>(std::move(times));
        decodingThread().post([decoding = m_decoding, batch] {
            std::map<double, GrayPicture> pictures;
            std::exception_ptr failure;
            try {
                for (const double time : batch->times) {
                    if (!batch->wanted)
                        break;
                    decoding->grabber.grab({time}, Size{double(kWidestFullSize), 0},
                                           [&](double at, std::optional<GrabbedFrame> still) {
                                               if (still)
                                                   decoding->graying.add(at, std::move(still->image), still->time);
                                           });
                }
                pictures = decoding->graying.takeBatch();
            } catch (...) {
                // Handed to the search, which would otherwise wait for this batch for ever.
                failure = std::current_exception();
                decoding->graying.takeBatch();
            }
            {
                std::lock_guard lock(batch->mutex);
                batch->pictures = std::move(pictures);
                batch->failure = failure;
                batch->done = true;
            }
            batch->ready.notify_all();
        });
        return batch;
    }

    // The batch's pictures; none when `stop` is asked first.
    static std::map<double, GrayPicture> waitFor(PendingBatch& batch, std::stop_token stop) {
        std::unique_lock lock(batch.mutex);
        if (!batch.ready.wait(lock, stop, [&] { return batch.done; })) {
            batch.wanted = false;
            return {};
        }
        if (batch.failure)
            std::rethrow_exception(batch.failure);
        return std::move(batch.pictures);
    }

    // Nobody will ask for the batches from `first` on: their decoding stops at the next picture.
    void dropFrom(std::size_t first) {
        for (std::size_t i = first; i < m_ahead.size(); ++i)
            m_ahead[i]->wanted = false;
        m_ahead.resize(std::min(first, m_ahead.size()));
    }

    std::shared_ptr<RecordingDecoding> m_decoding;
    // Started batches, in the order the search will ask for them.
    std::deque<std::shared_ptr<PendingBatch>> m_ahead;
};

// Where the request for pictures that starts at probe `begin` ends. Going forward, a
// third of a batch at a time: the search starts while the rest decode, and less is left
// to search once nothing is left to decode. Going back, a whole batch, since a decoder
// only runs forward and each smaller request would decode again from the key frame
// before it; so a remainder under a third of a batch joins the request before it.
std::size_t requestEnd(const std::vector<double>& probeTimes, std::size_t begin) {
    const bool forward = probeTimes.size() < 2 || probeTimes[1] > probeTimes[0];
    const std::size_t end = std::min(begin + (forward ? kBatch / 3 : kBatch), probeTimes.size());
    return !forward && probeTimes.size() - end < kBatch / 3 ? probeTimes.size() : end;
}

std::vector<double> firstRequest(const std::vector<double>& probeTimes) {
    return {probeTimes.begin(), probeTimes.begin() + std::ptrdiff_t(requestEnd(probeTimes, 0))};
}

}  // namespace

FramePictures recordingPictures(const ProjectContent& content) {
    auto pictures = std::make_shared<RecordingPictures>(content);
    return [pictures](const std::vector<double>& times, const std::vector<std::vector<double>>& upcoming,
                      std::vector<std::vector<uint8_t>> spare,
                      std::stop_token stop) { return pictures->take(times, upcoming, std::move(spare), stop); };
}

std::vector<MaskKey> follow(const std::vector<double>& probeTimes, const Rect& rect, const FramePictures& pictures,
                            std::size_t progressOffset, double total, const std::function<void(double)>& progress,
                            std::stop_token stop, const std::vector<double>& laterProbeTimes) {
    std::vector<MaskKey> keys;
    if (probeTimes.empty())
        return keys;
    keys.push_back({probeTimes.front(), rect, false});
    Rect current = rect;
    double lastDx = 0, lastDy = 0;
    bool guessing = false;
    std::optional<GrayLevels> anchor;
    // The first frame at its full size, against which every match is measured.
    GrayLevels fullSizeAnchor;
    std::optional<Seen> previous;
    // Cells of levels the search is done with, for new levels to be written over.
    std::vector<std::vector<uint8_t>> spare;
    const auto giveBack = [&spare](GrayLevels& levels) {
        if (!levels.levels.empty())
            spare.push_back(std::move(levels.levels));
    };
    // Where the content was lost, if it was.
    std::optional<double> lostAt;

    // The later search's first pictures are decoded while this one finishes.
    const std::vector<double> later = firstRequest(laterProbeTimes);
    bool ended = false;
    for (std::size_t begin = 0, end = 0; begin < probeTimes.size() && !ended; begin = end) {
        if (stop.stop_requested())
            break;
        end = requestEnd(probeTimes, begin);
        const std::vector<double> batch(probeTimes.begin() + std::ptrdiff_t(begin),
                                        probeTimes.begin() + std::ptrdiff_t(end));
        // The next request, and once that is the last, the later search's first.
        std::vector<std::vector<double>> upcoming;
        const std::size_t nextEnd = requestEnd(probeTimes, end);
        if (end < probeTimes.size())
            upcoming.emplace_back(probeTimes.begin() + std::ptrdiff_t(end), probeTimes.begin() + std::ptrdiff_t(nextEnd));
        if (nextEnd == probeTimes.size() && !later.empty())
            upcoming.push_back(later);
        std::map<double, GrayPicture> grabbed = pictures(batch, upcoming, std::exchange(spare, {}), stop);
        for (const double probe : batch) {
            const auto picture = grabbed.find(probe);
            if (picture == grabbed.end()) {
                ended = true;
                break;
            }
            // Two probes that fell on one frame count once.
            if (previous && picture->second.time == previous->time)
                continue;
            GrayLevels& gray = picture->second.gray;
            const double frameTime = picture->second.time;
            if (!anchor) {
                anchor = gray;
                fullSizeAnchor = std::move(picture->second.fullSize);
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
                // The gray frames' match is whole gray pixels off the previous place; its
                // place measured on the full-size frames against the first is exact.
                Rect found = match.rect;
                const GrayLevels& fullSize = picture->second.fullSize;
                if (const auto measured =
                        refinePatchMatch(fullSizeAnchor, fullSize, rect, match.rect, fullSizeRadius(fullSize)))
                    found = measured->rect;
                const double dx = found.minX() - current.minX();
                const double dy = found.minY() - current.minY();
                const bool steady = std::abs(dy - lastDy) <= 0.5 * current.height() &&
                                    std::abs(dx - lastDx) <= 0.5 * current.width();
                if ((match.score >= kSure || (match.score >= kSteady && steady)) &&
                    resemblesTemplate(found, kLikeTemplate)) {
                    keys.push_back({frameTime, found, false});
                    current = found;
                    lastDx = dx;
                    lastDy = dy;
                } else if (resemblesTemplate(current, kStillResembles)) {
                    keys.push_back({frameTime, current, true});
                    guessing = true;
                } else {
                    lostAt = frameTime;
                    ended = true;
                    break;
                }
            } else if (resemblesTemplate(current, kStillResembles)) {
                keys.push_back({frameTime, current, true});
            } else {
                lostAt = frameTime;
                ended = true;
                break;
            }
            giveBack(previous->gray);
            giveBack(picture->second.fullSize);
            previous = Seen{std::move(gray), frameTime};
        }
        for (auto& probed : grabbed) {
            giveBack(probed.second.gray);
            giveBack(probed.second.fullSize);
        }
        if (progress && !ended && (end % kBatch == 0 || end == probeTimes.size()))
            progress(double(progressOffset + end) / total);
    }
    // Lost content: the mask holds its last place, marked unsure, to the end of its probes.
    if (lostAt && !stop.stop_requested()) {
        keys.push_back({*lostAt, current, true});
        const bool forward = probeTimes.size() < 2 || probeTimes[1] > probeTimes[0];
        if (forward ? probeTimes.back() > *lostAt : probeTimes.back() < *lostAt)
            keys.push_back({probeTimes.back(), current, true});
    }
    if (previous)
        giveBack(previous->gray);
    giveBack(fullSizeAnchor);
    std::vector<std::vector<double>> upcoming;
    if (!later.empty() && !stop.stop_requested())
        upcoming.push_back(later);
    pictures({}, upcoming, std::move(spare), stop);
    return keys;
}

}  // namespace mirovan::FrameTemplateSearch
