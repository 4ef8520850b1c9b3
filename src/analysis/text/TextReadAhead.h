#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include <QImage>
#include <QRect>

#include "analysis/text/TextFollowRun.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// Reads of the coming frames of a text follow, made on helper threads while the follow's
// own thread observes the frame before them. A read depends only on the frame and the
// pixels it covers (regionPixels), so one made ahead answers exactly as the follow's own
// would; a read planned on a wrong guess is never asked for and only costs a helper's time.
class TextReadAhead {
public:
    // Reads made ahead and asked for afterwards, for the benchmark's figures.
    struct Counts {
        std::size_t made = 0;
        std::size_t used = 0;
    };

    // Plans the reads worth making on frame `index`, replacing the ones planned before that
    // no helper has started.
    void plan(std::size_t index, const QImage& frame, const std::vector<TextRead>& reads);
    // The lines of `read` on frame `index`: made ahead, awaited while a helper makes them,
    // or read here.
    std::vector<TextLine> lines(std::size_t index, const QImage& frame, const TextRead& read);
    // Frame `index` is being observed: the reads of frames before it go, and its own planned
    // reads are left to its asker, who needs them first.
    void observing(std::size_t index);

    // Makes planned reads of the frames after the observed one, nearest first, until
    // finish() or a stop. Runs on one of `helpers`, in turns of a few reads, each turn
    // posting the next behind the work queued meanwhile, so that a follow never holds a
    // helper that other work waits for.
    static void help(const std::shared_ptr<TextReadAhead>& ahead, Executor& helpers, std::stop_token stop);
    // Sends the helpers home; their reads in progress are dropped when done.
    void finish();

    Counts counts() const;

private:
    struct Job {
        std::size_t index;
        QImage frame;
        TextRead read;
        QRect pixels;  // of the region; null for the whole frame
        enum class State { planned, reading, done } state = State::planned;
        std::vector<TextLine> lines;
    };
    static QRect pixelsOf(const QImage& frame, const TextRead& read);
    static bool sameRead(const Job& job, std::size_t index, const TextRead& read, const QRect& pixels);
    // Makes up to `reads` planned reads; false once finished or stopped.
    bool helpFor(std::size_t reads, std::stop_token stop);
    // The nearest planned read of a frame after the observed one; call under the lock.
    std::shared_ptr<Job> nextPlanned() const;
    void read(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Job>& job);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Job>> m_jobs;  // by frame, then in planned order
    std::size_t m_observing = 0;
    bool m_finished = false;
    Counts m_counts;
};

}  // namespace mirovan
