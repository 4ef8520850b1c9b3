#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "editor/model/EditorAudio.h"
#include "editor/model/EditorCore.h"
#include "editor/model/FramePipeline.h"
#include "model/look/StageCamera.h"
#include "model/project/recording/TapEvent.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The playback clock: play, stop and the transport moves. While sound plays, the picture
// follows the sound's position; muted or stalled, the steady clock.
class EditorPlayback {
public:
    struct View {
        EditorCore& core;
        // The sound and what draws the edit; either may be none.
        const std::unique_ptr<EditorAudio>& audio;
        const std::unique_ptr<FramePipeline>& pipeline;
        const std::vector<TapEvent>& taps;
        // The selected block's output range, for playing the selection.
        std::function<std::optional<TimeSpan>()> selectionRange;
        // The still preview: a drawn frame goes into it; a playback cancels the still in
        // flight and asks for a new one as it ends or a scrub lets go.
        std::function<void(const std::optional<QImage>&, const StageCamera&)> showFrame;
        std::function<void()> schedulePreview;
        std::function<void()> cancelPreview;
        // Told of every frame playback shows.
        std::function<void()> frameShown;
    };

    explicit EditorPlayback(View view);
    ~EditorPlayback();
    EditorPlayback(const EditorPlayback&) = delete;
    EditorPlayback& operator=(const EditorPlayback&) = delete;

    const Observed<bool>& isPlaying() const { return m_isPlaying; }
    // Plays from the playhead to `playStop` or the end; a loop still running ends first.
    void play();
    // Plays from the playhead to `until` without sound, for a take.
    void playMuted(double until);
    // Ends playback at once; harmless when nothing plays.
    void stop();
    // The timeline's scrub gesture: each move puts the playhead at `time` (the first one
    // ends playback) and sounds the programme under it; the end lets the sound fade.
    void scrubTo(double time);
    void endScrub();
    const Observed<bool>& isScrubbing() const { return m_isScrubbing; }
    void stepFrames(int count);
    void jumpToTap(bool forward);
    // Plays the selection's range once, or toggles playback without a selection.
    void playSelection();
    // The frame player of the playback running; none when stopped.
    std::shared_ptr<FramePlayer> runningPlayer() const;

private:
    struct PlaybackRun;
    using Self = EditorPartRef<EditorPlayback>;
    static Task<void> primePlayback(Self weak, std::shared_ptr<FramePlayer> player, double start);
    static Task<void> drawPlaybackFrame(Self weak, std::shared_ptr<FramePlayer> player, double t, double step);
    void startTicking(FramePlayer* player);
    bool tick(FramePlayer* player);
    double playbackClock(PlaybackRun& run);
    void showPlaybackFrame(FramePlayer* player, PlaybackFrame frame, double t);
    void endPlayback();

    View m_view;
    EditorCore& m_core = m_view.core;
    Observed<bool> m_isPlaying{false};
    Observed<bool> m_isScrubbing{false};
    std::optional<double> m_playStop;
    bool m_mutesPlayback = false;
    std::unique_ptr<PlaybackRun> m_run;
};

}  // namespace mirovan
