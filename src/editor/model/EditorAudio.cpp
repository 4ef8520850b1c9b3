/*
 * Keeps a mono mix of the current edits and plays it, either straight through or as scrub
 * snippets. A change is stored, mixed on a worker and handed back to the main thread, which swaps
 * the sample array. Playback and scrubbing share one output, so starting either ends the other's
 * hold on it. Delayed and posted tasks check m_life first, which close clears.
 */
#include "editor/model/EditorAudio.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

EditorAudio::EditorAudio(MainExecutor& main, Executor& workers, ProjectContent content, Mixer mixer,
                         std::unique_ptr<AudioOutput> output)
    : m_main(main),
      m_workers(workers),
      m_content(std::make_shared<const ProjectContent>(std::move(content))),
      m_mixer(std::move(mixer)),
      m_output(std::move(output)) {}

EditorAudio::~EditorAudio() { close(); }

// Only the newest edits are kept. While a wait or a mix is under way nothing more is scheduled,
// since startMix looks at m_pending again. Three changes within 0.15 s thus give one mix, of the
// third; later changes do not restart the delay.
void EditorAudio::rebuild(ProjectEdits edits) {
    if (!m_life)
        return;
    m_pending = std::move(edits);
    if (m_building)
        return;
    m_building = true;
    std::weak_ptr<Life> life = m_life;
    m_wait = m_main.postAfter(Seconds(kRebuildDelay), [this, life] {
        if (life.lock())
            startMix();
    });
}

// Runs after the delay and again after each mix, until no edits are pending; only then may rebuild
// schedule a new wait. Follow-up mixes start without a delay.
void EditorAudio::startMix() {
    if (!m_pending) {
        m_building = false;
        return;
    }
    auto edits = std::make_shared<const ProjectEdits>(std::move(*m_pending));
    m_pending.reset();
    std::weak_ptr<Life> life = m_life;
    // The worker uses only what is captured here and merely passes `this` on, because the object
    // may be gone before the mix ends.
    m_workers.post([this, life, edits, content = m_content, mixer = m_mixer, &main = m_main] {
        std::vector<float> mono;
        try {
            if (auto stereo = mixer(*content, *edits, kSampleRate)) {
                // Channels of unequal length are cut to the shorter one.
                const std::size_t count = std::min(stereo->first.size(), stereo->second.size());
                mono.resize(count);
                for (std::size_t i = 0; i < count; ++i)
                    mono[i] = (stereo->first[i] + stereo->second[i]) * 0.5f;
            }
        } catch (const std::exception&) {
            // A document beyond the mixer's limits is silent.
        }
        // Stays empty when the mixer returned nothing or threw, and play then answers false.
        auto result = std::make_shared<const std::vector<float>>(std::move(mono));
        main.post([this, life, result] {
            if (!life.lock())
                return;
            // A mix overtaken by a newer document is dropped; the newer one follows.
            if (!m_pending) {
                // Swaps the pointer and leaves the old array untouched, as the output may still be
                // reading it in place.
                m_samples = result;
                ++m_mixCount;
            }
            startMix();
        });
    });
}

bool EditorAudio::play(double start) {
    stop();
    if (!m_life || !m_output)
        return false;
    // Truncated to a whole sample, with negative times read as 0: 1.5 s gives index 36000.
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, std::trunc(start * kSampleRate)));
    if (first >= m_samples->size())
        return false;
    m_playing = m_output->start(m_samples, first, kSampleRate);
    return m_playing;
}

void EditorAudio::stop() {
    if ((m_playing || m_session) && m_output)
        m_output->stop();
    m_playing = false;
    endScrub();
}

// Resets the scrub state without touching the output; stop and fadeStep silence that first.
void EditorAudio::endScrub() {
    m_fade.cancel();
    m_fadePending = false;
    m_session.reset();
    m_follower = ScrubFollower();
}

std::optional<std::vector<float>> EditorAudio::makeBuffer(double start, double duration) const {
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, std::trunc(start * kSampleRate)));
    // Cut off at the end of the mix: in a 10 s programme, one second from 9.5 gives samples 228000
    // to 240000, half a second.
    const std::size_t end = std::min(m_samples->size(), first + static_cast<std::size_t>(std::trunc(duration * kSampleRate)));
    if (first >= end)
        return std::nullopt;
    return std::vector<float>(m_samples->begin() + static_cast<std::ptrdiff_t>(first),
                              m_samples->begin() + static_cast<std::ptrdiff_t>(end));
}

// A second of sound from t in `direction`; backwards, reversed so that it sounds from t
// back toward the start.
std::optional<std::vector<float>> EditorAudio::snippet(double t, double direction) const {
    if (direction >= 0)
        return makeBuffer(t, 1);
    // Held at 0, so a backward snippet near the start is shorter than a second.
    const double from = std::max(t - 1, 0.0);
    auto buffer = makeBuffer(from, t - from);
    if (buffer)
        std::reverse(buffer->begin(), buffer->end());
    return buffer;
}

// The edited time the listener hears now, whatever the speed.
std::optional<double> EditorAudio::scrubPosition() const {
    if (!m_session || !m_output)
        return std::nullopt;
    const auto heard = m_output->position();
    if (!heard)
        return std::nullopt;
    // Heard seconds count against the direction: a backward run begun at 5 s with 0.4 s heard is
    // at 4.6 s.
    return m_session->start + m_session->direction * *heard;
}

void EditorAudio::scrub(double t) {
    if (!m_life || !m_output)
        return;
    const double now = std::chrono::duration<double>(m_main.now().time_since_epoch()).count();
    const ScrubFollower::Instruction instruction = m_follower.update(scrubPosition(), now, t);
    switch (instruction.action) {
    case ScrubFollower::Instruction::Action::restart:
        startSnippet(t, instruction.rate);
        // Each move sets the fade anew, so it begins only once the moves stop coming.
        fadeOut(kScrubLinger);
        break;
    case ScrubFollower::Instruction::Action::keepPlaying:
        // The output takes a plain speed; backward sound comes from reversed samples.
        m_output->setSpeed(std::abs(instruction.rate));
        // Undoes the volume steps of a fade that had already begun.
        m_output->setVolume(1);
        topUp();
        fadeOut(kScrubLinger);
        break;
    case ScrubFollower::Instruction::Action::silence:
        // A fade already pending is left alone; restarting it on every call could keep it from
        // ever finishing.
        if (m_session && !m_fadePending)
            fadeOut(0);
        break;
    }
}

void EditorAudio::startSnippet(double t, double rate) {
    const double direction = rate < 0 ? -1 : 1;
    auto buffer = snippet(t, direction);
    if (!buffer)
        return;
    // 12 ms of fade-in, so a restart does not click.
    const std::size_t ramp = std::min<std::size_t>(buffer->size(), 288);
    for (std::size_t i = 0; i < ramp; ++i)
        (*buffer)[i] *= static_cast<float>(i) / static_cast<float>(ramp);
    // Volume steps left from the previous sound must not reach the new snippet.
    m_fade.cancel();
    m_fadePending = false;
    m_playing = false;
    if (!m_output->startSnippet(std::move(*buffer), kSampleRate, std::abs(rate))) {
        m_session.reset();
        return;
    }
    m_session = ScrubSession{t, t + direction, direction};
}

// Keeps a second queued ahead of what is heard.
void EditorAudio::topUp() {
    const auto position = scrubPosition();
    // Waits until less than half a second is left: queued up to 6 s and heard at 5.6 s, the next
    // second is added.
    if (!position || std::abs(m_session->scheduledUntil - *position) >= 0.5)
        return;
    if (auto buffer = snippet(m_session->scheduledUntil, m_session->direction)) {
        m_output->queueSnippet(std::move(*buffer));
        m_session->scheduledUntil += m_session->direction;
    }
}

void EditorAudio::fadeOut(double delay) {
    m_fade.cancel();
    m_fadePending = true;
    std::weak_ptr<Life> life = m_life;
    m_fade = m_main.postAfter(Seconds(std::max(0.0, delay)), [this, life] {
        if (life.lock())
            fadeStep(1);
    });
}

// Six volume steps 10 ms apart, then silence and a fresh start for the next scrub.
void EditorAudio::fadeStep(int step) {
    if (step > 6) {
        if (m_output)
            m_output->stop();
        endScrub();
        return;
    }
    // Step 1 sets 5/6 of full volume and step 6 sets 0, so the stop at step 7 cuts off nothing
    // audible.
    if (m_output)
        m_output->setVolume(1 - step / 6.0);
    std::weak_ptr<Life> life = m_life;
    m_fade = m_main.postAfter(Seconds(0.01), [this, life, step] {
        if (life.lock())
            fadeStep(step + 1);
    });
}

// Scrubbing clears m_playing, so a snippet's position is not reported as playback.
std::optional<double> EditorAudio::playedSeconds() const {
    return m_playing && m_output ? m_output->position() : std::nullopt;
}

// Clearing m_life turns mixes and delayed calls still on their way into no-ops, and makes rebuild,
// play and scrub return at once. The destructor may call this a second time.
void EditorAudio::close() {
    stop();
    m_wait.cancel();
    m_life.reset();
    m_pending.reset();
}

}  // namespace mirovan
