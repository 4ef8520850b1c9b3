#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/AudioOutput.h"
#include "media/project/ProjectAudioMixer.h"
#include "media/project/ProjectContent.h"
#include "model/project/audio/ScrubFollower.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// The sound of one open editor: the edited programme mixed down to one mono array at
// 24 kHz, mixed again in the background 0.15 s after the document changes, played from
// the playhead, and played in short snippets that follow a scrubbed playhead. Main thread
// only, except the mix.
class EditorAudio {
public:
    using Mixer = std::function<std::optional<ProjectAudioMixer::Stereo>(const ProjectContent&, const ProjectEdits&,
                                                                         double rate)>;
    static constexpr double kSampleRate = 24000;
    static constexpr double kRebuildDelay = 0.15;
    // A scrub's sound fades out this long after the playhead last moved.
    static constexpr double kScrubLinger = 0.15;

    EditorAudio(MainExecutor& main, Executor& workers, ProjectContent content, Mixer mixer,
                std::unique_ptr<AudioOutput> output);
    ~EditorAudio();
    EditorAudio(const EditorAudio&) = delete;
    EditorAudio& operator=(const EditorAudio&) = delete;

    // Mixes `edits` after a short quiet time; documents that arrive while a mix runs are
    // collapsed into one more mix of the newest, whose result alone is kept.
    void rebuild(ProjectEdits edits);
    // The programme so far: sample i sounds at edited time i / 24000 s. Shared, never copied.
    std::shared_ptr<const std::vector<float>> samples() const { return m_samples; }
    // How many mixes were taken so far (for the views' waveform refresh).
    int mixCount() const { return m_mixCount; }

    // Plays from `start` (edited seconds) to the end at normal rate. False when there is
    // nothing to play or no sound can be played.
    bool play(double start);
    // Stops playback and scrub sound alike; the next scrub starts afresh.
    void stop();
    // After each move of a scrubbed playhead (edited seconds): snippets a second long
    // follow it at the speed it is dragged, forwards or backwards, keeping their pitch.
    void scrub(double t);
    // Fades the scrub sound out over 60 ms after `delay` seconds; the end of a scrub
    // gesture passes 0.
    void fadeOut(double delay);
    bool isScrubSounding() const { return m_session.has_value(); }
    // Edited seconds of sound heard since play, while it plays.
    std::optional<double> playedSeconds() const;
    // Stops the sound and drops every later mix result.
    void close();

private:
    struct ScrubSession {
        double start = 0;           // edited time where the current run of snippets began
        double scheduledUntil = 0;  // edited time up to which snippets are queued
        double direction = 1;       // +1 forwards, -1 backwards
    };

    void startMix();
    std::optional<std::vector<float>> makeBuffer(double start, double duration) const;
    std::optional<std::vector<float>> snippet(double t, double direction) const;
    std::optional<double> scrubPosition() const;
    void startSnippet(double t, double rate);
    void topUp();
    void fadeStep(int step);
    void endScrub();

    struct Life {};
    MainExecutor& m_main;
    Executor& m_workers;
    const std::shared_ptr<const ProjectContent> m_content;
    Mixer m_mixer;
    std::unique_ptr<AudioOutput> m_output;
    std::shared_ptr<const std::vector<float>> m_samples = std::make_shared<const std::vector<float>>();
    std::optional<ProjectEdits> m_pending;
    bool m_building = false;
    bool m_playing = false;
    int m_mixCount = 0;
    DelayedCall m_wait;
    ScrubFollower m_follower;
    std::optional<ScrubSession> m_session;
    DelayedCall m_fade;
    bool m_fadePending = false;
    std::shared_ptr<Life> m_life = std::make_shared<Life>();  // tasks check it before touching this
};

}  // namespace mirovan
