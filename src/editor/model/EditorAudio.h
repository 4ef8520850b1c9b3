#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/AudioOutput.h"
#include "media/project/ProjectAudioMixer.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// The sound of one open editor: the edited programme mixed down to one mono array at
// 24 kHz, mixed again in the background 0.15 s after the document changes, and played
// from the playhead. Main thread only, except the mix.
class EditorAudio {
public:
    using Mixer = std::function<std::optional<ProjectAudioMixer::Stereo>(const ProjectContent&, const ProjectEdits&,
                                                                         double rate)>;
    static constexpr double kSampleRate = 24000;
    static constexpr double kRebuildDelay = 0.15;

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
    void stop();
    // Edited seconds of sound heard since play, while it plays.
    std::optional<double> playedSeconds() const;
    // Stops the sound and drops every later mix result.
    void close();

private:
    void startMix();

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
    std::shared_ptr<Life> m_life = std::make_shared<Life>();  // tasks check it before touching this
};

}  // namespace mirovan
