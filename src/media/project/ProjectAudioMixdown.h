#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "media/project/MixLanes.h"
#include "media/project/ProjectContent.h"
#include "model/project/audio/VoiceEnhancement.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// The soundtrack of an edit (see ProjectAudioMixer) made a piece at a time, so that an
// export streams it into the movie and memory stays bounded however long the edit: each
// lane lays down one piece of at most `pieceLength` samples, and pieces come out exactly
// as one whole mix would give them. Every piece, and every piece of the measuring that
// enhanced lanes need first, checks the stop token and throws CancelledError once a stop
// is requested. Blocking; run it off the main thread.
class ProjectAudioMixdown {
public:
    // One second at the export's rate.
    static constexpr int64_t kPieceLength = 48000;

    // Throws EditLimitError for a cut beyond the edit limits, before anything is allocated.
    ProjectAudioMixdown(const ProjectContent& content, const ProjectEdits& edits, double rate,
                        std::stop_token stop = {}, int64_t pieceLength = kPieceLength);
    ~ProjectAudioMixdown();
    ProjectAudioMixdown(const ProjectAudioMixdown&) = delete;
    ProjectAudioMixdown& operator=(const ProjectAudioMixdown&) = delete;

    // False when there is no audio: the output is shorter than one sample, or no lane plays.
    bool hasSound() const { return m_length >= 1 && m_lanes > 0; }
    // trunc(output duration × rate).
    int64_t length() const { return m_length; }
    // Why the edit's music is left out, for the user; none when it plays or there is none.
    const std::optional<std::string>& musicProblem() const { return m_musicProblem; }

    // Appends the next `frames` samples (fewer at the end) to both channels.
    int64_t read(int64_t frames, std::vector<float>& left, std::vector<float>& right);

private:
    struct Enhanced;
    void checkpoint() const;
    void mixPiece(int64_t first, std::span<float> left, std::span<float> right);

    std::stop_token m_stop;
    double m_rate;
    int64_t m_pieceLength;
    int64_t m_length = 0;
    int64_t m_position = 0;
    int m_lanes = 0;
    std::optional<std::string> m_musicProblem;

    std::optional<float> m_phoneGain;
    std::unique_ptr<Enhanced> m_phoneLeft;
    std::unique_ptr<Enhanced> m_phoneRight;  // none: the left channel on both sides
    std::optional<float> m_voiceGain;
    std::unique_ptr<Enhanced> m_recordedVoice;
    std::unique_ptr<Enhanced> m_takeVoices;
    std::optional<ClickLane> m_clicks;
    float m_clickGain = 1;
    std::optional<MusicLane> m_music;
    float m_musicGain = 1;
    std::optional<MusicTrack::Ducking> m_ducking;
    std::vector<float> m_voice;
    std::vector<float> m_scratchLeft;
    std::vector<float> m_scratchRight;
};

}  // namespace mirovan
