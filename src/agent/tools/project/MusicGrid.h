#pragma once

#include <string>
#include <vector>

#include "model/project/audio/MusicCue.h"

namespace mirovan {

enum class MusicBarRole { intro, groove, build, drop, outro };

// One bar of the grid, in seconds of the edit.
struct MusicBar {
    int number = 1;
    double start = 0;
    double end = 0;
    MusicBarRole role = MusicBarRole::intro;
    friend bool operator==(const MusicBar&, const MusicBar&) = default;
};

struct MusicGrid {
    std::vector<MusicBar> bars;
    double tempo = 110;       // beats per minute, four to the bar
    double dropOnGrid = 0;    // the drop's downbeat, seconds of the edit
};

// The latest tap between 35 % and 80 % of the edit, else its middle.
double defaultDropTime(const std::vector<double>& tapTimes, double editLength);
// The tempo (80–160 BPM, near 115 and close to the taps) that puts `drop` on a downbeat
// after 1 to 16 whole bars, and the bars of the edit with their roles.
MusicGrid layMusicGrid(const std::vector<double>& tapTimes, double editLength, double drop);
// The text the agent composes from: tempo, bars, where each cue falls, and advice.
std::string musicGridBrief(const MusicGrid& grid, const std::vector<MusicCue>& cues, double editLength);

}  // namespace mirovan
