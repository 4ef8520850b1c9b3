// The playback clock: play, stop and the transport moves.
#include "editor/model/EditorPlayback.h"

#include "editor/model/PlaybackRun.h"

#include <cmath>

namespace mirovan {

namespace {

// A sound position that has not moved for this long counts as stalled; the picture then
// goes on by the steady clock.
constexpr double kSoundStall = 0.25;
// A sound server may take a while to start a new stream (a null sink settles its latency
// for over a second); the picture holds its first frame until the sound moves, but no
// longer than this, after which a sound that never starts counts as stalled.
constexpr double kSoundStartLimit = 3.0;

}  // namespace

EditorPlayback::EditorPlayback(View view) : m_view(std::move(view)) {}

EditorPlayback::~EditorPlayback() = default;

std::shared_ptr<FramePlayer> EditorPlayback::runningPlayer() const { return m_run ? m_run->player : nullptr; }

Task<void> EditorPlayback::primePlayback(Self weak, std::shared_ptr<FramePlayer> player, double start) {
    co_await player->prime(start);
    if (auto playback = weak.lock())
        playback->startTicking(player.get());
}

Task<void> EditorPlayback::drawPlaybackFrame(Self weak, std::shared_ptr<FramePlayer> player, double t, double step) {
    PlaybackFrame frame = co_await player->frame(t, step);
    if (auto playback = weak.lock())
        playback->showPlaybackFrame(player.get(), std::move(frame), t);
}

void EditorPlayback::play() {
    // A loop still running (a play without a stop) ends first.
    m_run.reset();
    const double length = m_core.outputDuration();
    if (m_core.isClosed() || !m_view.pipeline || !m_view.pipeline->hasRenderer() || !(length > 0))
        return;
    double end = m_playStop.value_or(length);
    if (!m_playStop && m_core.playhead().get() >= length - 0.05)
        m_core.setPlayhead(0);
    m_isPlaying.set(true);
    end = std::min(end, length);
    m_view.cancelPreview();
    m_run = std::make_unique<PlaybackRun>();
    m_run->player = m_view.pipeline->makePlayer();
    m_run->end = end;
    m_run->work =
        spawn(m_core.services().main, primePlayback(m_core.weak(this), m_run->player, m_core.playhead().get()));
}

void EditorPlayback::startTicking(FramePlayer* player) {
    if (!m_run || m_run->player.get() != player || !m_isPlaying.get())
        return;
    PlaybackRun& run = *m_run;
    const double start = m_core.playhead().get();
    if (!m_mutesPlayback && m_view.audio && m_view.audio->play(start)) {
        run.followsSound = true;
        run.soundStart = start;
    }
    run.s0 = start;
    run.t0 = m_core.now();
    run.heardAt = run.t0;
    run.last = start;
    Self weak = m_core.weak(this);
    run.link = m_core.services().displayLink([weak, player](double) {
        auto playback = weak.lock();
        return playback && playback->tick(player);
    });
    run.link->start();
}

double EditorPlayback::playbackClock(PlaybackRun& run) {
    const double current = m_core.now();
    if (run.followsSound) {
        const auto heard = m_view.audio ? m_view.audio->playedSeconds() : std::nullopt;
        if (heard && *heard != run.heard) {
            run.heard = *heard;
            run.heardAt = current;
            run.soundStalled = false;
        }
        if (heard && !run.soundStarted) {
            run.soundStarted = *heard > 0;
            if (!run.soundStarted && current - run.heardAt < kSoundStartLimit)
                return run.soundStart;
        }
        const double sinceHeard = current - run.heardAt;
        if (heard && run.soundStarted && !run.soundStalled && sinceHeard < kSoundStall)
            return run.soundStart + std::max(0.0, run.heard) + sinceHeard;
        // The sound stalled or stopped: go on by the steady clock from here. Once a stalled
        // sound moves again the picture waits for it, so the two stay together after a gap.
        if (!run.soundStalled) {
            run.soundStalled = true;
            run.s0 = run.last;
            run.t0 = current;
        }
        if (!heard)
            run.followsSound = false;
    }
    return run.s0 + (current - run.t0);
}

bool EditorPlayback::tick(FramePlayer* player) {
    if (!m_run || m_run->player.get() != player)
        return false;
    PlaybackRun& run = *m_run;
    if (!m_isPlaying.get()) {
        endPlayback();
        return false;
    }
    if (run.frameInFlight)  // one frame at a time; this tick is dropped
        return true;
    if (!m_view.pipeline->hasRenderer()) {
        endPlayback();
        return false;
    }
    const double t = std::min(run.end, std::max(run.last, playbackClock(run)));
    const double step = std::min(0.1, std::max(0.0, t - run.last));
    run.frameInFlight = true;
    run.work = spawn(m_core.services().main, drawPlaybackFrame(m_core.weak(this), run.player, t, step));
    return true;
}

void EditorPlayback::showPlaybackFrame(FramePlayer* player, PlaybackFrame frame, double t) {
    if (!m_run || m_run->player.get() != player || !m_isPlaying.get())
        return;
    m_run->frameInFlight = false;
    m_view.showFrame(frame.image, frame.camera);
    m_view.frameShown();
    m_core.setPlayhead(t);
    if (t >= m_run->end)
        endPlayback();
    else
        m_run->last = t;
}

void EditorPlayback::endPlayback() {
    m_playStop.reset();
    m_isPlaying.set(false);
    if (m_view.audio)
        m_view.audio->stop();
    m_view.schedulePreview();
    // The run may be ending from inside its own display link's callback or task: it is
    // dropped on the next turn, with the link stopped now.
    if (m_run) {
        if (m_run->link)
            m_run->link->stop();
        m_core.services().main.post([run = std::shared_ptr<PlaybackRun>(std::move(m_run))] {});
    }
}

void EditorPlayback::playMuted(double until) {
    m_playStop = until;
    m_mutesPlayback = true;
    play();
}

void EditorPlayback::stop() {
    m_playStop.reset();
    m_mutesPlayback = false;
    m_isPlaying.set(false);
    if (m_run) {
        if (m_run->link)
            m_run->link->stop();
        m_core.services().main.post([run = std::shared_ptr<PlaybackRun>(std::move(m_run))] {});
    }
    if (m_view.audio)
        m_view.audio->stop();
}

void EditorPlayback::scrubTo(double time) {
    if (!m_isScrubbing.get()) {
        stop();
        m_isScrubbing.set(true);
    }
    m_core.setPlayhead(std::min(m_core.outputDuration(), std::max(0.0, time)));
    if (m_view.audio)
        m_view.audio->scrub(m_core.playhead().get());
}

void EditorPlayback::endScrub() {
    if (!m_isScrubbing.get())
        return;
    m_isScrubbing.set(false);
    if (m_view.audio)
        m_view.audio->fadeOut(0);
    m_view.schedulePreview();
}

void EditorPlayback::stepFrames(int count) {
    stop();
    m_core.setPlayhead(std::min(m_core.outputDuration(), std::max(0.0, m_core.playhead().get() + count / 60.0)));
}

void EditorPlayback::jumpToTap(bool forward) {
    stop();
    const EditTimeline cut = m_core.timeline();
    const double playhead = m_core.playhead().get();
    std::optional<double> target;
    for (const TapEvent& tap : m_view.taps) {
        const auto t = cut.outputTime(tap.time);
        if (!t)
            continue;
        if (forward && *t > playhead + 0.01 && (!target || *t < *target))
            target = t;
        if (!forward && *t < playhead - 0.01 && (!target || *t > *target))
            target = t;
    }
    if (target)
        m_core.setPlayhead(*target);
}

void EditorPlayback::playSelection() {
    const auto range = m_view.selectionRange();
    if (!range) {
        if (m_isPlaying.get())
            stop();
        else
            play();
        return;
    }
    stop();
    m_core.setPlayhead(std::min(m_core.outputDuration(), std::max(0.0, range->first)));
    m_playStop = range->second;
    m_mutesPlayback = false;
    play();
}

}  // namespace mirovan
