#pragma once

#include <string>
#include <vector>

#include "model/project/recording/LiveSample.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/RecordingLog.h"

namespace mirovan {

// A moment of the edited video worth hitting with the music.
struct MusicCue {
    double time = 0;  // edited seconds
    std::string text;

    // The text that asks a music generator (or an agent that can write code) for an
    // instrumental track fitting the edit, listing the brief's moments.
    static std::string soundtrackPrompt(const ProjectEdits& edits, const std::vector<LiveSample>& samples,
                                        const RecordingLog& log, bool hasVoiceover);

    friend bool operator==(const MusicCue&, const MusicCue&) = default;
};

// The taps and swipes, zooms, hard cuts, fast-forwards and highlight flags of an edit, in
// edited time, at most 60 of them, earliest first.
std::vector<MusicCue> soundtrackBrief(const ProjectEdits& edits, const std::vector<LiveSample>& samples,
                                      const RecordingLog& log);

}  // namespace mirovan
