/*
 * Follows one prompted object through a time span and returns a mask for the frames in it.
 * condition() encodes the frame nearest the prompt, then forward() and backward() each walk
 * outward from that frame, handing the frames they don't skip to process(). Both passes start from
 * the same conditioning step and write to the same memory bank, but each keeps its own Direction
 * for pacing and loss. assemble() comes last: it sorts the gathered frames by time and has the
 * skipped times filled in. The order is fixed, since the passes need what condition() sets and the
 * backward progress builds on the forward span.
 */
#include "analysis/smartmask/SmartMaskTracker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <span>
#include <utility>

#include <sys/mman.h>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/smartmask/SmartMaskFeatures.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "analysis/smartmask/SmartMaskPrompting.h"
#include "analysis/smartmask/SmartMaskTrackerSteps.h"
#include "model/mask/SmartMaskFrameEdits.h"
#include "model/mask/SmartMaskMemory.h"
#include "model/mask/SmartMaskScores.h"

namespace mirovan {

namespace {

constexpr int kTrackerSide = 256;
constexpr size_t kTrackerCells = size_t(kTrackerSide) * kTrackerSide;
// The conditioning frame sits in the middle of the index range: forward frames get 1,000,001,
// 1,000,002 and on, backward ones 999,999, 999,998 and on. The two directions therefore never
// share an index, and there is room for a million frames on either side.
constexpr int64_t kConditioningIndex = 1'000'000;
constexpr int64_t kIndexLimit = 2'000'000;
constexpr double kMovingStep = 0.005;
// At 60 frames a second the frames 16.7 and 33.3 ms after the last processed one are skipped and
// the one at 50 ms is taken, so a still object costs a third of the network runs.
constexpr double kStillStep = 0.034;
constexpr double kStillAfter = 0.05;
constexpr double kStillWithin = 0.002;
constexpr double kProgressShare = 0.85;
// Frames this close to the conditioning frame's time are that frame.
constexpr double kTrackerSameFrame = 0.001;
// Frames are read once, straight at the encoder's square: it takes them as they come, and
// a small object's crop is cut from the same picture.
constexpr AnalysisFrameSize kNetworkPictures{.square = SmartMaskFeatures::kInputSide};

const Rect kWholeFrame{{0, 0}, {1, 1}};

// The largest shift among the four edges, so an object that grows in place counts as moving too.
// Edge shifts of 0.001, 0, 0.003 and 0 give 0.003, which is over kStillWithin.
double edgeDisplacement(const Rect& a, const Rect& b) {
    return std::max({std::abs(a.minX() - b.minX()), std::abs(a.minY() - b.minY()), std::abs(a.maxX() - b.maxX()),
                     std::abs(a.maxY() - b.maxY())});
}

// One frame's cells in pages of their own. Freed heap blocks of this size stay resident,
// so copying the frames into the result one by one would briefly hold them twice; freed
// pages go back to the system at once, which keeps a long follow's peak near one copy.
class PagedCells {
public:
    // Maps whole pages and copies the cells in. The span must not be empty, because mmap refuses a
    // length of zero and that ends in std::bad_alloc.
    explicit PagedCells(std::span<const uint8_t> cells) : m_size(cells.size()) {
        void* pages = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<uint8_t*>(pages);
        std::copy(cells.begin(), cells.end(), m_data);
    }
    // Leaves the source with a null pointer, so only one object unmaps the pages. Growing or
    // sorting a vector of frames hands pointers over and copies no cells.
    PagedCells(PagedCells&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    PagedCells& operator=(PagedCells&& other) noexcept {
        if (this != &other) {
            // The pages held so far must go before the pointer is overwritten, or nothing could
            // unmap them any more. The check against self-assignment keeps this from dropping the
            // very pages being moved.
            release();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ~PagedCells() { release(); }

    std::span<const uint8_t> cells() const { return {m_data, m_size}; }
    // May be called early and again by the destructor: the null pointer left behind makes the
    // second call do nothing. The size is cleared only after munmap has used it.
    void release() {
        if (m_data)
            ::munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }

private:
    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

struct TrackedFrame {
    double time = 0;
    PagedCells pixels;
    Rect region;
};

// What one pass remembers between frames. Each pass gets a new one, so a loss or a long step at
// the end of the forward pass doesn't carry over into the backward one.
struct Direction {
    double lastProcessed = 0;
    double step = kMovingStep;
    // Counts processed frames only, so the indices derived from it have no holes where frames were
    // skipped.
    int64_t processed = 0;
    double lastSeen = 0;
    // The bounds from the last frame that showed the object; a lost frame leaves them as they
    // were.
    std::optional<Rect> lastGood;
    // The bounds and time that stillness is measured against. They stay put while the object is
    // still, so a slow drift adds up until it passes kStillWithin instead of going unnoticed from
    // frame to frame.
    std::optional<std::pair<Rect, double>> anchor;
};

// The state of a single track() call. It holds references to the caller's arguments, so it must
// not outlive that call, and run() is meant to be called once, as the frame lists are never
// cleared.
class TrackingRun {
public:
    TrackingRun(const SmartMaskPrompt& prompt, double start, double end, const ProjectContent& content,
                const SmartMaskModels& models, std::optional<double> giveUpAfter,
                const std::function<void(double)>& progress, std::stop_token stop)
        : m_prompt(prompt), m_start(start), m_end(end), m_content(content), m_models(models),
          m_giveUpAfter(giveUpAfter), m_progress(progress), m_stop(stop),
          m_boxOnly(prompt.box && prompt.clicks.empty()) {}

    SmartMaskFrames run() {
        condition();
        forward();
        backward();
        return assemble();
    }

private:
    void report(double fraction) {
        if (m_progress)
            m_progress(fraction);
    }
    // Progress for the seconds covered so far: 4 of 10 seconds give 0.85 × 0.4 = 0.34. The floor
    // of a millisecond avoids dividing by zero when start and end coincide.
    double spanShare(double covered) const {
        return kProgressShare * std::min(1.0, covered / std::max(m_end - m_start, 0.001));
    }
    // Needs condition() to have run, since both the time and the bounds come from the conditioning
    // frame.
    Direction freshDirection() const {
        Direction direction;
        direction.lastProcessed = m_t0;
        direction.lastSeen = m_t0;
        direction.lastGood = m_conditioningBounds;
        if (m_conditioningBounds)
            direction.anchor = std::pair(*m_conditioningBounds, m_t0);
        return direction;
    }

    void condition() {
        // A prompt placed outside the span is pulled to its nearer end before a frame is looked
        // up.
        double t = std::min(m_end, std::max(m_start, m_prompt.time));
        std::optional<AnalysisFrame> frame = readFrameNear(m_content, t, kNetworkPictures, m_stop);
        if (!frame)
            throw AnalysisError(AnalysisError::Code::unreadableFrame);
        // The time of the frame actually read, which can differ from the time asked for; both
        // passes measure from it.
        m_t0 = frame->time;
        SmartMaskFeatures features = SmartMaskFeatures::encode(frame->image, m_models, m_stop);
        NamedTensors decoded = runPrompter(m_prompt, features, m_models, m_stop);
        std::vector<float> remembered;
        // With a box alone, the box itself is the mask, both in the memory and in the result. The
        // prompter still has to run, because encodeMemory takes the object score and pointer from
        // its output.
        if (m_boxOnly) {
            remembered = m_prompt.boxLogits(kTrackerSide, 10, -10);
            m_frames.push_back({m_t0, PagedCells(m_prompt.boxMask(kTrackerSide, 255, 0)), kWholeFrame});
        } else {
            if (auto mask = decoded.find("mask"); mask != decoded.end())
                remembered.assign(mask->second.values().begin(), mask->second.values().end());
            RefinedMask refined = refineInCrop(remembered, frame->image, m_models, m_stop);
            m_frames.push_back({m_t0, PagedCells(refined.pixels), refined.region});
        }
        // The only step stored with `binarize` on; process() passes false for the frames it
        // follows.
        m_conditioning = encodeMemory(decoded, remembered, features.vision, true, m_models, m_stop);
        m_conditioningBounds = maskBounds(remembered, kTrackerSide);
        report(0);
    }

    void forward() {
        Direction direction = freshDirection();
        SmartMaskFrameStream stream(m_content, m_t0 + 0.0005, m_end, kNetworkPictures);
        while (auto frame = stream.next(m_stop)) {
            if (frame->time <= m_t0 + kTrackerSameFrame)
                continue;  // the conditioning frame, which the reader's tolerance lets in
            // Too close to the last processed frame: only the time is kept, and
            // interpolatingFrames() fills it in later.
            if (frame->time - direction.lastProcessed < direction.step) {
                m_skipped.push_back(frame->time);
                continue;
            }
            if (!process(*frame, kConditioningIndex + 1 + direction.processed, false, direction))
                break;
        }
        // Counts the whole stretch even when the pass gave up early, so the backward pass
        // continues from a fixed point and progress doesn't fall back.
        m_forwardSpan = std::max(0.0, m_end - m_t0);
        report(spanShare(m_forwardSpan));
    }

    void backward() {
        // Frames up to a millisecond before the conditioning frame, which was handled.
        const double end = m_t0 - 0.0005;
        if (end < m_start)
            return;
        Direction direction = freshDirection();
        readFramesBackward(
            m_content, m_start, end, kNetworkPictures,
            [&](const AnalysisFrame& frame) {
                // Times fall in this pass, hence the reversed subtraction. Returning true keeps
                // the reader going; only a false from process() ends it.
                if (direction.lastProcessed - frame.time < direction.step) {
                    m_skipped.push_back(frame.time);
                    return true;
                }
                return process(frame, kConditioningIndex - (direction.processed + 1), true, direction);
            },
            nullptr, m_stop);
    }

    // Follows the object into one frame; false when this direction gives up.
    bool process(const AnalysisFrame& frame, int64_t index, bool reversed, Direction& direction) {
        const double t = frame.time;
        SmartMaskFeatures features = SmartMaskFeatures::encode(frame.image, m_models, m_stop);
        // The memory is assembled before this frame's own step is stored, so the frame is judged
        // by the conditioning step and earlier ones alone.
        NamedTensors decoded = propagateMask(
            features, assembleMemory(index, reversed, m_conditioning, m_bank.steps(), kIndexLimit, m_models.timeEncoding),
            m_models, m_stop);
        auto mask = decoded.find("mask");
        // The cells are treated as a 256 × 256 grid from here on, so a mask of another size is
        // refused.
        if (mask == decoded.end() || mask->second.size() != kTrackerCells)
            throw AnalysisError(AnalysisError::Code::missingValue);
        std::vector<float> cleaned = clipMaskToBox({mask->second.values().begin(), mask->second.values().end()},
                                                   kTrackerSide, direction.lastGood);
        std::optional<Rect> bounds = maskBounds(cleaned, kTrackerSide);
        // An empty mask and one too large for this prompt both count as losing the object.
        bool lost = !bounds || m_prompt.isOversized(*bounds);
        if (lost) {
            // Gives up before anything is stored, so this frame enters neither the memory nor the
            // result. Without `giveUpAfter` a loss never ends the pass.
            if (m_giveUpAfter && std::abs(t - direction.lastSeen) > *m_giveUpAfter)
                return false;
            // Carries the old bounds through to the assignment of `lastGood` below, so the next
            // frame is still clipped to where the object was last seen.
            bounds = direction.lastGood;
        } else {
            direction.lastSeen = t;
            // Only possible when the conditioning mask had no bounds; the first sighting then
            // becomes the anchor.
            if (!direction.anchor) {
                direction.anchor = std::pair(*bounds, t);
                direction.step = kMovingStep;
            } else if (edgeDisplacement(direction.anchor->first, *bounds) < kStillWithin) {
                // With an anchor at 2.00 s, a matching frame at 2.04 s keeps the short step, as
                // 0.04 is under kStillAfter, while one at 2.06 s switches to the 34 ms step.
                direction.step = std::abs(t - direction.anchor->second) >= kStillAfter ? kStillStep : kMovingStep;
            } else {
                // Movement restarts the measurement here and returns to the short step at once.
                direction.anchor = std::pair(*bounds, t);
                direction.step = kMovingStep;
            }
        }
        m_bank.store(index, reversed, encodeMemory(decoded, cleaned, features.vision, false, m_models, m_stop));
        // A lost box leaves a blank mask. For prompts with clicks, whatever remains of the clipped
        // mask is still refined and kept.
        if (lost && m_boxOnly) {
            m_frames.push_back({t, PagedCells(std::vector<uint8_t>(kTrackerCells, 0)), kWholeFrame});
        } else {
            RefinedMask refined = refineInCrop(cleaned, frame.image, m_models, m_stop);
            m_frames.push_back({t, PagedCells(refined.pixels), refined.region});
        }
        // Going backward, the forward span counts as done. In a span of 10 s with the prompt at 4
        // s, reaching 1 s gives 3 + 6 = 9 s, or 0.765.
        report(reversed ? spanShare(m_t0 - t + m_forwardSpan) : spanShare(t - m_t0));
        direction.lastProcessed = t;
        ++direction.processed;
        direction.lastGood = bounds;
        return true;
    }

    SmartMaskFrames assemble() {
        report(spanShare(std::max(0.0, m_t0 - m_start) + m_forwardSpan));
        // The backward pass appended its frames with falling times, after the forward ones, so the
        // list has to be put in order first.
        std::stable_sort(m_frames.begin(), m_frames.end(),
                         [](const TrackedFrame& a, const TrackedFrame& b) { return a.time < b.time; });
        SmartMaskFrames frames;
        frames.side = kTrackerSide;
        // Each frame's cells are let go once copied, so the cells are held about once; the
        // room reserved for copies at skipped times is only touched where one is added.
        frames.pixels.reserve((m_frames.size() + m_skipped.size()) * kTrackerCells);
        for (TrackedFrame& frame : m_frames) {
            // times, regions and blocks of 65,536 cells run in parallel, so each frame must add to
            // all three.
            frames.times.push_back(frame.time);
            const std::span<const uint8_t> cells = frame.pixels.cells();
            frames.pixels.insert(frames.pixels.end(), cells.begin(), cells.end());
            frames.regions.push_back(frame.region);
            frame.pixels.release();
        }
        if (m_skipped.empty())
            return frames;
        return interpolatingFrames(std::move(frames), m_skipped);
    }

    const SmartMaskPrompt& m_prompt;
    const double m_start;
    const double m_end;
    const ProjectContent& m_content;
    const SmartMaskModels& m_models;
    const std::optional<double> m_giveUpAfter;
    // May hold an empty function; report() checks before calling it.
    const std::function<void(double)>& m_progress;
    const std::stop_token m_stop;
    const bool m_boxOnly;

    double m_t0 = 0;
    double m_forwardSpan = 0;
    SmartMaskStep m_conditioning;
    std::optional<Rect> m_conditioningBounds;
    SmartMaskMemoryBank m_bank{kConditioningIndex};
    std::vector<TrackedFrame> m_frames;
    // Times passed over by both passes, for which no network was run.
    std::vector<double> m_skipped;
};

}  // namespace

SmartMaskFrames SmartMaskTracker::track(const SmartMaskPrompt& prompt, double start, double end,
                                        const ProjectContent& content, const SmartMaskModels& models,
                                        std::optional<double> giveUpAfter, const std::function<void(double)>& progress,
                                        std::stop_token stop) {
    TrackingRun run(prompt, start, end, content, models, giveUpAfter, progress, stop);
    return run.run();
}

}  // namespace mirovan
