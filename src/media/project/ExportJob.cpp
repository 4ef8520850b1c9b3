/*
 * Exports a project on two threads while run() waits for the outcome. The drawing thread converts
 * frames into a bounded FrameQueue; the encoding thread pops them, appends them to the writer
 * together with the sound up to the same time, and sends the spent frames back for reuse. An error
 * in drawing travels through the queue to the encoding thread, and from there through Written to
 * the caller of run(). Both tasks use the job's members, so these must outlive them, which join()
 * in the destructor ensures.
 */
#include "media/project/ExportJob.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "media/project/ExportFrames.h"
#include "media/project/ProjectRenderer.h"
#include "platform/core/Numeric.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

constexpr int64_t kAudioChunk = 4800;  // 0.1 s

}  // namespace

ExportJob::Threads::Threads()
    : encoding("Mirovan.Encode", ThreadPriority::ofThisThread().loweredBy(kEncoderNiceness)),
      drawing("Mirovan.Draw", ThreadPriority::ofThisThread().loweredBy(kEncoderNiceness + kPreparingNiceness)) {}

// Converted frames in order between the preparing thread and the writing one, with the
// spent frames going back for reuse. Closing wakes both sides for good.
class ExportJob::FrameQueue {
public:
    struct Item {
        int64_t index = 0;
        FramePtr frame;
    };

    // The capacity bounds the frames that are ready; the ones being drawn or encoded come on top.
    explicit FrameQueue(int capacity) : m_capacity(capacity) {}

    // False once closed.
    bool push(Item item) {
        std::unique_lock lock(m_mutex);
        // A full queue holds the drawing thread here until the encoder has taken a frame, which
        // keeps memory bounded.
        m_changed.wait(lock, [&] { return m_closed || static_cast<int>(m_ready.size()) < m_capacity; });
        if (m_closed)
            return false;
        m_ready.push_back(std::move(item));
        // Both sides wait on one condition variable for different things, so each change wakes all
        // and each waiter checks its own condition again.
        m_changed.notify_all();
        return true;
    }
    // The next frame; throws the preparing side's error, or CancelledError when closed.
    Item pop() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || m_failure || !m_ready.empty(); });
        // Ready frames go out before a failure or a close is looked at. If frames 0 to 4 are
        // queued when frame 5 fails, five pops still succeed and the sixth throws.
        if (!m_ready.empty()) {
            Item item = std::move(m_ready.front());
            m_ready.pop_front();
            m_changed.notify_all();
            return item;
        }
        if (m_failure)
            std::rethrow_exception(m_failure);
        throw CancelledError();
    }
    void fail(std::exception_ptr failure) {
        std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_changed.notify_all();
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }
    bool isClosed() {
        std::lock_guard lock(m_mutex);
        return m_closed;
    }
    // No notification is needed, since spare() never waits: it returns null when no frame has come
    // back, and the drawing side then makes a new one.
    void recycle(FramePtr frame) {
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(frame));
    }
    FramePtr spare() {
        std::lock_guard lock(m_mutex);
        if (m_spare.empty())
            return nullptr;
        FramePtr frame = std::move(m_spare.back());
        m_spare.pop_back();
        return frame;
    }

private:
    const int m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Item> m_ready;
    std::vector<FramePtr> m_spare;
    std::exception_ptr m_failure;
    bool m_closed = false;
};

// The end of the writing thread, which the job's caller waits for.
class ExportJob::Written {
public:
    void end(std::exception_ptr failure) {
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_failure = std::move(failure);
        m_changed.notify_all();
    }
    // False when `stop` came first.
    bool wait(std::stop_token stop) {
        std::unique_lock lock(m_mutex);
        // Gives the predicate's value, so an end that is already recorded counts even if a stop
        // was requested as well.
        return m_changed.wait(lock, stop, [&] { return m_done; });
    }
    void rethrow() {
        std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::mutex m_mutex;
    // The plain std::condition_variable has no wait that takes a stop token.
    std::condition_variable_any m_changed;
    bool m_done = false;
    std::exception_ptr m_failure;
};

ExportJob::ExportJob(ProjectContent content, ProjectEdits edits, std::unique_ptr<ProjectRenderer> renderer,
                     std::unique_ptr<MovieWriter> writer, std::unique_ptr<SequentialSegmentReader> screen, int fps,
                     bool hasAudio, std::unique_ptr<Threads> threads)
    : m_content(std::move(content)),
      m_edits(std::move(edits)),
      m_renderer(std::move(renderer)),
      m_writer(std::move(writer)),
      m_screen(std::move(screen)),
      m_fps(fps),
      m_hasAudio(hasAudio),
      m_threads(std::move(threads)) {}

ExportJob::~ExportJob() { join(); }

void ExportJob::join() {
    // Closing comes before waiting: the drawing thread could be blocked on a full queue, for
    // instance after the encoder failed, and would never become idle. There is no queue if run()
    // did not get that far, and a second call does no harm.
    if (m_queue)
        m_queue->close();
    m_threads->encoding.waitUntilIdle();
    m_threads->drawing.waitUntilIdle();
}

int ExportJob::framesInFlight(std::size_t frameBytes) {
    const std::size_t fitting = frameBytes > 0 ? kBytesInFlight / frameBytes : kFramesInFlight;
    // A frame size of 0 gives kFramesInFlight. A frame larger than kBytesInFlight would give 0 and
    // is raised to 2, so the byte budget can be exceeded for very large pictures.
    return static_cast<int>(std::clamp<std::size_t>(fitting, 2, kFramesInFlight));
}

int64_t ExportJob::frameCount(double duration, int fps) {
    // A part of a frame at the end counts as a whole one: 2.01 s at 30 fps is 60.3, so 61 frames.
    // An empty timeline still gives 1.
    return std::max<int64_t>(1, saturatingInt64(std::ceil(duration * fps)));
}

void ExportJob::startMix(const std::stop_token& stop) {
    if (!m_hasAudio)
        return;
    m_mixdown = std::make_unique<ProjectAudioMixdown>(m_content, m_edits, kAudioRate, stop);
    m_soundWarning = m_mixdown->musicProblem();
    // A mix without sound counts as 0 samples, so finishAudioWhenDone() can end the audio input at
    // the first frame.
    m_sampleCount = m_mixdown->hasSound() ? m_mixdown->length() : 0;
}

std::optional<std::string> ExportJob::soundWarning() const { return m_soundWarning; }

void ExportJob::pushAudio(int64_t bound) {
    if (!m_mixdown || !m_writer->hasAudioInput() || m_writer->isAudioFinished())
        return;
    // From position 0 to a bound of 12000 the chunks are 4800, 4800 and 2400. The position moves
    // by what was really read, and a mix that runs dry early ends the loop.
    while (m_audioPosition < bound) {
        m_left.clear();
        m_right.clear();
        const int64_t count = m_mixdown->read(std::min(bound - m_audioPosition, kAudioChunk), m_left, m_right);
        if (count == 0)
            break;
        m_writer->appendAudio(m_left, m_right, m_audioPosition);
        m_audioPosition += count;
    }
}

void ExportJob::finishAudioWhenDone() {
    if (m_audioPosition >= m_sampleCount)
        m_writer->finishAudioInput();
}

void ExportJob::prepareFrames(int64_t count, FrameQueue& queue) {
    // The reader is moved out of the job here, so a job can be run only once.
    ExportFrames frames(m_content, m_edits, *m_renderer, *m_writer, m_fps, std::move(m_screen),
                        m_threads->drawing.priority());
    const auto closed = [&queue] { return queue.isClosed(); };
    for (int64_t i = 0; i < count; ++i) {
        FramePtr converted = queue.spare();
        if (!converted)
            converted = m_writer->makeEncoderFrame();
        // Both answer false only because the queue was closed, so this ends quietly; errors arrive
        // as exceptions and go to queue.fail().
        if (!frames.draw(i, *converted, closed) || !queue.push({i, std::move(converted)}))
            return;
    }
}

void ExportJob::run(std::stop_token stop, const std::function<void(double)>& progress) {
    const int64_t count = frameCount(m_renderer->timeline().outputDuration(), m_fps);

    m_renderer->reset(0);
    m_writer->start();
    if (stop.stop_requested())
        throw CancelledError();

    m_queue = std::make_unique<FrameQueue>(framesInFlight(m_writer->encoderFrameBytes()));
    m_written = std::make_unique<Written>();
    FrameQueue& queue = *m_queue;
    // Wakes a thread blocked in push() or pop() when a stop is requested. If that has already
    // happened, the callback runs right here.
    std::stop_callback closeOnStop(stop, [&queue] { queue.close(); });
    m_threads->drawing.post([this, count, &queue] {
        try {
            prepareFrames(count, queue);
        } catch (...) {
            queue.fail(std::current_exception());
        }
    });
    // `stop` and `progress` are captured by value because run() may return on a stop while this
    // task is still working, and references to its parameters would then dangle.
    m_threads->encoding.post([this, count, stop, progress] {
        try {
            write(count, stop, progress);
            m_written->end(nullptr);
        } catch (...) {
            m_written->end(std::current_exception());
        }
    });
    // Stopped, the job returns at once: the encoder's picture in hand and the frame being
    // prepared (at its lower priority, under an encoder still busy) can each take longer
    // than a frame time, and the destructor waits for them instead.
    if (!m_written->wait(stop))
        throw CancelledError();
    // Both threads are idle before a failure is rethrown, so the caller never sees the error while
    // the job is still working.
    join();
    m_written->rethrow();
}

void ExportJob::write(int64_t count, const std::stop_token& stop, const std::function<void(double)>& progress) {
    const double duration = m_renderer->timeline().outputDuration();
    const double frameTime = 1.0 / m_fps;
    FrameQueue& queue = *m_queue;
    for (int64_t i = 0; i < count; ++i) {
        FrameQueue::Item item = queue.pop();
        m_writer->appendFrame(*item.frame, i);
        queue.recycle(std::move(item.frame));
        // The mix is opened on this thread, the one that also reads it, and must exist before the
        // first pushAudio().
        if (i == 0)
            startMix(stop);
        // Sound is supplied up to the end of frame i. At 25 fps and 48 kHz the bound is 1920
        // samples after frame 0 and 3840 after frame 1, so audio and video reach the writer side
        // by side.
        pushAudio(std::min(m_sampleCount, saturatingInt64(std::trunc((frameTime + static_cast<double>(i) * frameTime) *
                                                                      kAudioRate))));
        finishAudioWhenDone();
        // Checked first: a stopped job has already returned, and reports nothing more.
        if (stop.stop_requested())
            throw CancelledError();
        // The fraction starts at 0 and stays below 1, as i never reaches count; completion shows
        // only in run() returning.
        if (i % kProgressInterval == 0 && progress)
            progress(static_cast<double>(i) / static_cast<double>(count));
    }
    m_writer->finishVideoInput();

    // Sound that outlasts the pictures is added now, up to one second past the timeline: for 10 s
    // at 48 kHz, no further than sample 528000. The audio input is then finished even if some of
    // the mix remains.
    if (m_audioPosition < m_sampleCount && m_writer->hasAudioInput()) {
        if (stop.stop_requested())
            throw CancelledError();
        pushAudio(std::min(m_sampleCount, saturatingInt64(std::trunc((duration + 1) * kAudioRate))));
        m_writer->finishAudioInput();
    }
    m_writer->finish();
}

}  // namespace mirovan
