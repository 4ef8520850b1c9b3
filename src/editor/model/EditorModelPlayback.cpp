// The playback clock: play, stop and the transport moves.
#include "editor/model/EditorModel.h"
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


Task<void> EditorModel::primePlayback(std::weak_ptr<EditorModel> weak, std::shared_ptr<FramePlayer> player,
                                      double start) {
    co_await player->prime(start);
    if (auto model = weak.lock())
        model->startTicking(player.get());
}

Task<void> EditorModel::drawPlaybackFrame(std::weak_ptr<EditorModel> weak, std::shared_ptr<FramePlayer> player,
                                          double t, double step) {
    PlaybackFrame frame = co_await player->frame(t, step);
    if (auto model = weak.lock())
        model->showPlaybackFrame(player.get(), std::move(frame), t);
}

void EditorModel::play() {
    // A loop still running (a play without a stop) ends first.
    m_run.reset();
    const double length = outputDuration();
    if (m_closed || !m_pipeline || !m_pipeline->hasRenderer() || !(length > 0))
        return;
    double end = m_playStop.value_or(length);
    if (!m_playStop && m_playhead.get() >= length - 0.05)
        setPlayhead(0);
    m_isPlaying.set(true);
    end = std::min(end, length);
    cancelPreview();
    m_run = std::make_unique<PlaybackRun>();
    m_run->player = m_pipeline->makePlayer();
    m_run->end = end;
    m_run->work = spawn(m_services.main, primePlayback(weak_from_this(), m_run->player, m_playhead.get()));
}

void EditorModel::startTicking(FramePlayer* player) {
    if (!m_run || m_run->player.get() != player || !m_isPlaying.get())
        return;
    PlaybackRun& run = *m_run;
    const double start = m_playhead.get();
    if (!m_mutesPlayback && m_audio && m_audio->play(start)) {
        run.followsSound = true;
        run.soundStart = start;
    }
    run.s0 = start;
    run.t0 = now();
    run.heardAt = run.t0;
    run.last = start;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    run.link = m_services.displayLink([weak, player](double) {
        auto model = weak.lock();
        return model && model->tick(player);
    });
    run.link->start();
}

double EditorModel::playbackClock(PlaybackRun& run) {
    const double current = now();
    if (run.followsSound) {
        const auto heard = m_audio ? m_audio->playedSeconds() : std::nullopt;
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

bool EditorModel::tick(FramePlayer* player) {
    if (!m_run || m_run->player.get() != player)
        return false;
    PlaybackRun& run = *m_run;
    if (!m_isPlaying.get()) {
        endPlayback();
        return false;
    }
    if (run.frameInFlight)  // one frame at a time; this tick is dropped
        return true;
    if (!m_pipeline->hasRenderer()) {
        endPlayback();
        return false;
    }
    const double t = std::min(run.end, std::max(run.last, playbackClock(run)));
    const double step = std::min(0.1, std::max(0.0, t - run.last));
    run.frameInFlight = true;
    run.work = spawn(m_services.main, drawPlaybackFrame(weak_from_this(), run.player, t, step));
    return true;
}

void EditorModel::showPlaybackFrame(FramePlayer* player, PlaybackFrame frame, double t) {
    if (!m_run || m_run->player.get() != player || !m_isPlaying.get())
        return;
    m_run->frameInFlight = false;
    showFrame(frame.image, frame.camera);
    noteTakeFrame();
    setPlayhead(t);
    if (t >= m_run->end)
        endPlayback();
    else
        m_run->last = t;
}

void EditorModel::endPlayback() {
    m_playStop.reset();
    m_isPlaying.set(false);
    if (m_audio)
        m_audio->stop();
    schedulePreview();
    // The run may be ending from inside its own display link's callback or task: it is
    // dropped on the next turn, with the link stopped now.
    if (m_run) {
        if (m_run->link)
            m_run->link->stop();
        m_services.main.post([run = std::shared_ptr<PlaybackRun>(std::move(m_run))] {});
    }
}

void EditorModel::stop() {
    m_playStop.reset();
    m_mutesPlayback = false;
    m_isPlaying.set(false);
    if (m_run) {
        if (m_run->link)
            m_run->link->stop();
        m_services.main.post([run = std::shared_ptr<PlaybackRun>(std::move(m_run))] {});
    }
    if (m_audio)
        m_audio->stop();
}

void EditorModel::scrubTo(double time) {
    if (!m_isScrubbing.get()) {
        stop();
        m_isScrubbing.set(true);
    }
    setPlayhead(std::min(outputDuration(), std::max(0.0, time)));
    if (m_audio)
        m_audio->scrub(m_playhead.get());
}

void EditorModel::endScrub() {
    if (!m_isScrubbing.get())
        return;
    m_isScrubbing.set(false);
    if (m_audio)
        m_audio->fadeOut(0);
    schedulePreview();
}

void EditorModel::stepFrames(int count) {
    stop();
    setPlayhead(std::min(outputDuration(), std::max(0.0, m_playhead.get() + count / 60.0)));
}

void EditorModel::jumpToTap(bool forward) {
    stop();
    const EditTimeline cut = timeline();
    const double playhead = m_playhead.get();
    std::optional<double> target;
    for (const TapEvent& tap : m_taps) {
        const auto t = cut.outputTime(tap.time);
        if (!t)
            continue;
        if (forward && *t > playhead + 0.01 && (!target || *t < *target))
            target = t;
        if (!forward && *t < playhead - 0.01 && (!target || *t > *target))
            target = t;
    }
    if (target)
        setPlayhead(*target);
}

void EditorModel::playSelection() {
    const auto range = selectionRange();
    if (!range) {
        if (m_isPlaying.get())
            stop();
        else
            play();
        return;
    }
    stop();
    setPlayhead(std::min(outputDuration(), std::max(0.0, range->first)));
    m_playStop = range->second;
    m_mutesPlayback = false;
    play();
}

void EditorModel::showFrame(const std::optional<QImage>& image, const StageCamera& camera) {
    const bool same = image.has_value() == m_preview.has_value() && (!image || image->cacheKey() == m_preview->cacheKey());
    if (!same) {
        m_preview = image;
        m_previewChanged.notify();
    }
    const std::optional<double> aspect =
        image ? std::optional<double>(image->width() / std::max(1.0, static_cast<double>(image->height())))
              : std::nullopt;
    m_previewAspect.set(aspect);
    if (!(camera == m_shownCamera.get()))
        m_shownCamera.set(camera);
}

}  // namespace mirovan
