#include "analysis/text/TextReadAhead.h"

#include <algorithm>
#include <chrono>

#include "analysis/text/FrameText.h"

namespace mirovan {

namespace {

// About a third of a second of reads: another job waiting for the helper waits no longer.
constexpr std::size_t kReadsATurn = 8;
// How long a turn waits for a read to be planned before it gives the helper back.
constexpr std::chrono::milliseconds kIdleTurn{50};

}  // namespace

QRect TextReadAhead::pixelsOf(const QImage& frame, const TextRead& read) {
    return read.region ? regionPixels(*read.region, frame.size()) : QRect();
}

bool TextReadAhead::sameRead(const Job& job, std::size_t index, const TextRead& read, const QRect& pixels) {
    return job.index == index && job.read.fast == read.fast && job.read.region.has_value() == read.region.has_value() &&
           job.pixels == pixels;
}

void TextReadAhead::plan(std::size_t index, const QImage& frame, const std::vector<TextRead>& reads) {
    std::vector<QRect> pixels;
    for (const TextRead& read : reads)
        pixels.push_back(pixelsOf(frame, read));
    std::lock_guard held(m_lock);
    std::erase_if(m_jobs, [&](const std::shared_ptr<Job>& job) {
        if (job->index != index || job->state != Job::State::planned)
            return false;
        for (std::size_t i = 0; i < reads.size(); ++i)
            if (sameRead(*job, index, reads[i], pixels[i]))
                return false;
        return true;
    });
    auto place = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const auto& job) { return job->index > index; });
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const bool known = std::any_of(m_jobs.begin(), m_jobs.end(),
                                       [&](const auto& job) { return sameRead(*job, index, reads[i], pixels[i]); });
        if (known)
            continue;
        place = std::next(m_jobs.insert(
            place, std::make_shared<Job>(Job{index, frame, reads[i], pixels[i], Job::State::planned, {}})));
    }
    m_changed.notify_all();
}

std::vector<TextLine> TextReadAhead::lines(std::size_t index, const QImage& frame, const TextRead& read) {
    const QRect pixels = pixelsOf(frame, read);
    std::unique_lock lock(m_lock);
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [&](const auto& job) { return sameRead(*job, index, read, pixels); });
    if (found == m_jobs.end()) {
        lock.unlock();
        return recognizeTextLines(frame, read.region, read.fast);
    }
    const std::shared_ptr<Job> job = *found;
    if (job->state == Job::State::planned) {
        this->read(lock, job);  // nobody has started it: read here rather than wait
        return job->lines;
    }
    ++m_counts.used;
    // While a helper finishes it, a read planned for a later frame is made here, so that
    // the two keep reading side by side rather than by turns.
    while (job->state != Job::State::done) {
        if (const std::shared_ptr<Job> later = nextPlanned()) {
            ++m_counts.made;
            this->read(lock, later);
        } else {
            m_changed.wait(lock, [&] { return job->state == Job::State::done || nextPlanned(); });
        }
    }
    return job->lines;
}

std::shared_ptr<TextReadAhead::Job> TextReadAhead::nextPlanned() const {
    const auto planned = std::find_if(m_jobs.begin(), m_jobs.end(), [this](const auto& job) {
        return job->index > m_observing && job->state == Job::State::planned;
    });
    return planned == m_jobs.end() ? nullptr : *planned;
}

void TextReadAhead::observing(std::size_t index) {
    std::lock_guard held(m_lock);
    m_observing = index;
    std::erase_if(m_jobs, [index](const std::shared_ptr<Job>& job) { return job->index < index; });
}

void TextReadAhead::help(const std::shared_ptr<TextReadAhead>& ahead, Executor& helpers, std::stop_token stop) {
    if (!ahead->helpFor(kReadsATurn, stop))
        return;
    // Posted under the lock, so never after finish(): the follow, and with it the
    // helpers it was given, are still there.
    std::lock_guard held(ahead->m_lock);
    if (!ahead->m_finished)
        helpers.post([ahead, &helpers, stop] { help(ahead, helpers, stop); });
}

bool TextReadAhead::helpFor(std::size_t reads, std::stop_token stop) {
    std::stop_callback wake(stop, [this] {
        std::lock_guard held(m_lock);
        m_changed.notify_all();
    });
    std::unique_lock lock(m_lock);
    for (std::size_t made = 0; made < reads; ++made) {
        std::shared_ptr<Job> next;
        m_changed.wait_for(lock, kIdleTurn, [&] {
            next = nextPlanned();
            return m_finished || stop.stop_requested() || next;
        });
        if (m_finished || stop.stop_requested())
            return false;
        if (!next)
            break;  // nothing to read for now: the turn ends early
        ++m_counts.made;
        read(lock, next);
    }
    return true;
}

void TextReadAhead::read(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Job>& job) {
    job->state = Job::State::reading;
    lock.unlock();
    std::vector<TextLine> lines = recognizeTextLines(job->frame, job->read.region, job->read.fast);
    lock.lock();
    job->lines = std::move(lines);
    job->state = Job::State::done;
    m_changed.notify_all();
}

void TextReadAhead::finish() {
    std::lock_guard held(m_lock);
    m_finished = true;
    m_jobs.clear();
    m_changed.notify_all();
}

TextReadAhead::Counts TextReadAhead::counts() const {
    std::lock_guard held(m_lock);
    return m_counts;
}

}  // namespace mirovan
