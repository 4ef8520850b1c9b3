#include "analysis/text/TextFollowing.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/text/TextFollowRun.h"
#include "analysis/text/TextReadAhead.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

// The two passes report into one share of the whole, in order, and not after a stop.
class SharedProgress {
public:
    SharedProgress(const std::function<void(double)>& progress, std::stop_token stop)
        : m_progress(progress), m_stop(std::move(stop)) {}

    void forwardAt(double share) { report(&m_forward, share); }
    void backwardAt(double share) { report(&m_backward, share); }
    void finished() { report(nullptr, 1); }

private:
    void report(double* pass, double share) {
        std::lock_guard lock(m_lock);
        if (!m_progress || m_stop.stop_requested())
            return;
        double whole = 1;
        if (pass) {
            *pass = share;
            whole = m_forward + m_backward;
        }
        m_shown = std::max(m_shown, std::clamp(whole, 0.0, 1.0));
        m_progress(m_shown);
    }

    const std::function<void(double)>& m_progress;
    const std::stop_token m_stop;
    std::mutex m_lock;
    double m_forward = 0;
    double m_backward = 0;
    double m_shown = 0;
};

// The backward pass, from the forward pass's first frame back to the beginning. It runs on
// a helper when one is free; otherwise the forward pass's thread runs it once done, so a
// follow never waits for a helper that is busy elsewhere.
class BackwardPass {
public:
    BackwardPass(const std::string& target, const Rect& hint, double start, double end, const ProjectContent& content,
                 std::stop_token stop, SharedProgress& progress, double span)
        : m_target(target),
          m_hint(hint),
          m_start(start),
          m_end(end),
          m_content(content),
          m_stop(std::move(stop)),
          m_progress(progress),
          m_span(span) {}

    // Runs the pass unless another thread has taken it.
    void runIfFree() {
        if (m_claimed.exchange(true))
            return;
        std::vector<TextSighting> sightings;
        std::exception_ptr error;
        try {
            sightings = run();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(m_lock);
        m_sightings = std::move(sightings);
        m_error = error;
        m_done = true;
        m_finished.notify_all();
    }

    // The pass's sightings in processing order (newest first), run here if no helper took it.
    std::vector<TextSighting> result() {
        runIfFree();
        std::unique_lock lock(m_lock);
        m_finished.wait(lock, [this] { return m_done; });
        if (m_error)
            std::rethrow_exception(m_error);
        return std::move(m_sightings);
    }

private:
    std::vector<TextSighting> run() {
        TextFollowRun backward(m_target, m_hint, m_start);
        readFramesBackward(
            m_content, 0, m_end, {.maxHeight = 1600.0},
            [&](const AnalysisFrame& frame) {
                backward.observe(frame.image, frame.time);
                return true;
            },
            [&](double lower) { m_progress.backwardAt((m_end - lower) / m_span); }, m_stop);
        return backward.sightings();
    }

    const std::string m_target;
    const Rect m_hint;
    const double m_start;
    const double m_end;
    const ProjectContent m_content;
    const std::stop_token m_stop;
    SharedProgress& m_progress;
    const double m_span;
    std::atomic<bool> m_claimed{false};
    std::mutex m_lock;
    std::condition_variable m_finished;
    bool m_done = false;
    std::vector<TextSighting> m_sightings;
    std::exception_ptr m_error;
};

// How many frames after the one observed have their likely reads made ahead: enough to
// keep a helper busy, few enough that a guess rarely runs far on an old prediction.
constexpr std::size_t kFramesAhead = 4;

// The forward pass from `frame` on, every read made on this thread.
std::vector<TextSighting> forwardPass(TextFollowRun& run, SmartMaskFrameStream& frames,
                                      std::optional<AnalysisFrame> frame, const std::function<void(double)>& frameDone,
                                      std::stop_token stop) {
    for (; frame; frame = frames.next(stop)) {
        run.observe(frame->image, frame->time);
        frameDone(frame->time);
    }
    return run.sightings();
}

// The same pass with the likely reads of the next frames made on a helper meanwhile. Each
// frame's own reads are answered by those made ahead when they cover the same pixels, so
// the sightings are those of forwardPass.
std::vector<TextSighting> forwardPassReadingAhead(TextFollowRun& run, SmartMaskFrameStream& frames,
                                                  std::optional<AnalysisFrame> frame,
                                                  const std::function<void(double)>& frameDone, std::stop_token stop,
                                                  Executor& helpers) {
    auto ahead = std::make_shared<TextReadAhead>();
    helpers.post([ahead, &helpers, stop] { TextReadAhead::help(ahead, helpers, stop); });
    struct Finish {
        TextReadAhead& ahead;
        ~Finish() { ahead.finish(); }
    } finish{*ahead};

    std::deque<AnalysisFrame> window;  // the observed frame and the ones read ahead
    std::size_t firstIndex = 0;
    auto fill = [&] {
        while (frame && window.size() <= kFramesAhead) {
            window.push_back(std::move(*frame));
            frame = frames.next(stop);
        }
    };
    for (fill(); !window.empty(); fill()) {
        std::vector<double> times;
        for (const AnalysisFrame& f : window)
            times.push_back(f.time);
        const std::vector<std::vector<TextRead>> likely = run.likelyReads(times, window.front().image.size());
        for (std::size_t i = 1; i < window.size(); ++i)
            ahead->plan(firstIndex + i, window[i].image, likely[i]);
        if (stop.stop_requested())
            throw CancelledError();
        const AnalysisFrame& current = window.front();
        run.observe(current.image, current.time,
                    [&](const TextRead& read) { return ahead->lines(firstIndex, current.image, read); });
        frameDone(current.time);
        window.pop_front();
        ahead->observing(++firstIndex);
    }
    return run.sightings();
}

}  // namespace

std::vector<TextSighting> trackText(const std::string& target, const Rect& hint, double start,
                                    const ProjectContent& content, const std::function<void(double)>& progress,
                                    std::stop_token stop, Executor* helpers) {
    const double duration = std::max(0.0, content.meta.duration);
    const double span = duration > 0.001 ? duration : 0.001;
    start = std::clamp(start, 0.0, duration);
    // The helper's pass ends when this follow does, whichever way it ends.
    std::stop_source passes;
    std::stop_callback forwardStop(stop, [&passes] { passes.request_stop(); });
    SharedProgress shared(progress, stop);

    SmartMaskFrameStream frames(content, start, std::numeric_limits<double>::infinity(), {.native = true});
    std::optional<AnalysisFrame> frame = frames.next(stop);
    // The backward pass starts where the forward pass's first sighting is: its first frame.
    const double end = frame ? std::min(start, frame->time) : start;
    auto backward = std::make_shared<BackwardPass>(target, hint, start, end, content, passes.get_token(), shared, span);
    if (helpers)
        helpers->post([backward] { backward->runIfFree(); });

    std::vector<TextSighting> forwardSightings;
    try {
        TextFollowRun forward(target, hint, start);
        auto frameDone = [&](double time) { shared.forwardAt(time <= start ? 0 : (time - start) / span); };
        forwardSightings = helpers
                               ? forwardPassReadingAhead(forward, frames, std::move(frame), frameDone, stop, *helpers)
                               : forwardPass(forward, frames, std::move(frame), frameDone, stop);
    } catch (...) {
        passes.request_stop();
        try {
            backward->result();
        } catch (...) {
        }
        throw;
    }
    const std::vector<TextSighting> backwardSightings = backward->result();
    shared.finished();

    std::vector<TextSighting> sightings(backwardSightings.rbegin(), backwardSightings.rend());
    sightings.insert(sightings.end(), forwardSightings.begin(), forwardSightings.end());
    return sightings;
}

}  // namespace mirovan
