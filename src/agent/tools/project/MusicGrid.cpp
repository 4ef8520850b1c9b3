/*
 * Turns tap times, an edit length and a drop time into a tempo, bars with roles, and a text to
 * compose from. The drop is settled first, by default through defaultDropTime; layMusicGrid builds
 * the grid around it and musicGridBrief writes that grid out with the cues. The functions share no
 * state, so the same edit length has to go to each step for bars and text to agree.
 */
#include "agent/tools/project/MusicGrid.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

namespace mirovan {
namespace {

constexpr double kPreferredTempo = 115;
constexpr double kTempoWeight = 0.002;
constexpr double kFallbackTempo = 110;
// One bar at kFallbackTempo: 4 * 60 / 110. Change the two together, or bars are counted at one
// tempo and laid at another.
constexpr double kFallbackBar = 2.1818181818181817;
constexpr double kEndMargin = 0.05;

const char* roleText(MusicBarRole role) {
    switch (role) {
    case MusicBarRole::intro: return "intro";
    case MusicBarRole::groove: return "groove";
    case MusicBarRole::build: return "build";
    case MusicBarRole::drop: return "drop";
    case MusicBarRole::outro: return "outro";
    }
    return "intro";
}

// Mean distance of the taps from the half-beat grid of `tempo`.
double gridDistance(const std::vector<double>& tapTimes, double tempo) {
    if (tapTimes.empty())
        return 0;
    const double half = 30 / tempo;
    double sum = 0;
    for (double t : tapTimes) {
        // A tap may sit just before or just after a grid line, so the nearer side counts. At 120
        // BPM the half-beat is 0.25 s: a tap at 1.20 s leaves 0.20, a distance of 0.05 s.
        const double r = std::fmod(t, half);
        sum += std::min(r, half - r);
    }
    return sum / static_cast<double>(tapTimes.size());
}

}  // namespace

double defaultDropTime(const std::vector<double>& tapTimes, double editLength) {
    std::optional<double> latest;
    for (double t : tapTimes)
        if (t >= 0.35 * editLength && t <= 0.8 * editLength && (!latest || t > *latest))
            latest = t;
    return latest.value_or(0.5 * editLength);
}

MusicGrid layMusicGrid(const std::vector<double>& tapTimes, double editLength, double drop) {
    MusicGrid grid;
    int barsBeforeDrop = 0;
    std::optional<double> bestScore;
    for (int j = 1; j <= 16; ++j) {
        // j bars of four beats fill the time up to the drop, so this is 240 * j / drop. A drop at
        // 10 s leaves 96, 120 and 144 BPM to choose from, for 4, 5 and 6 bars.
        const double tempo = 60 / (drop / (4.0 * j));
        if (tempo < 80 || tempo > 160)
            continue;
        const double score = kTempoWeight * std::abs(tempo - kPreferredTempo) + gridDistance(tapTimes, tempo);
        if (!bestScore || score < *bestScore) {
            bestScore = score;
            grid.tempo = tempo;
            barsBeforeDrop = j;
        }
    }
    // Reached when drop is under 1.5 s or over 48 s. The tempo is then fixed, so the downbeat
    // moves instead: 60 s gives 27 whole bars and a dropOnGrid of 58.91 s.
    if (!bestScore) {
        grid.tempo = kFallbackTempo;
        barsBeforeDrop = std::max(1, static_cast<int>(std::trunc(drop / kFallbackBar)));
    }
    const double bar = 4 * 60 / grid.tempo;
    grid.dropOnGrid = barsBeforeDrop * bar;

    if (editLength - kEndMargin <= 0)
        return grid;
    double start = 0;
    for (int k = 0;; ++k) {
        // The last bar absorbs a short remainder. With 2 s bars, a 21 s edit ends in a bar from 18
        // to 21 s, a 21.5 s edit in one from 20 to 21.5 s.
        const bool last = start + 1.5 * bar >= editLength;
        const double end = last ? editLength : start + bar;
        MusicBarRole role;
        // build is tested before intro, so a single bar ahead of the drop is a build. The drop bar
        // keeps its role even when it ends the edit; outro needs a later bar.
        if (k < barsBeforeDrop)
            role = k == barsBeforeDrop - 1 ? MusicBarRole::build : k == 0 ? MusicBarRole::intro : MusicBarRole::groove;
        else
            role = k > barsBeforeDrop && last ? MusicBarRole::outro : MusicBarRole::drop;
        grid.bars.push_back({k + 1, start, end, role});
        if (!(end < editLength - kEndMargin))
            break;
        start = end;
    }
    return grid;
}

std::string musicGridBrief(const MusicGrid& grid, const std::vector<MusicCue>& cues, double editLength) {
    const double beat = 60 / grid.tempo;
    std::string text = fmt::format("Musical grid for this {:.1f} s edit.\nTempo {:.1f} BPM", editLength, grid.tempo);
    if (grid.tempo > 125)
        text += " (a half-time feel works well)";
    text += fmt::format(", beat {:.3f} s, bar {:.3f} s, 4/4, starting at 0.00 s.\n", beat, 4 * beat);
    text += fmt::format("The drop lands on the downbeat at {:.2f} s.\n\nBars:\n", grid.dropOnGrid);
    for (std::size_t i = 0; i < grid.bars.size(); ++i) {
        const MusicBar& bar = grid.bars[i];
        text += fmt::format("{}- bar {}: {:.2f}-{:.2f} s, {}", i ? "\n" : "", bar.number, bar.start, bar.end,
                            roleText(bar.role));
    }
    text += "\n\nEvents on the grid:\n";
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const double t = cues[i].time;
        // Nearest half beat, counted from zero. With a 0.5 s beat, a cue at 5.30 s gives g = 10.5
        // and n = 10, hence bar 3, beat 3.5, +0.05 s from the grid.
        const double g = std::round(2 * t / beat) / 2;
        const auto n = static_cast<int64_t>(std::trunc(g));
        const int64_t barNumber = n / 4 + 1;
        const double beatInBar = g - 4.0 * static_cast<double>(n / 4) + 1;
        text += fmt::format("{}- {:.2f} s {}: bar {} beat {:g} ({:+.2f} s from the grid)", i ? "\n" : "", t,
                            cues[i].text, barNumber, beatInBar, t - beat * g);
    }
    text += "\n\nWrite the music on this grid so it plays as one piece, not a set of sound effects:\n"
            "- Change chords only on bar lines and keep one progression that resolves on the outro.\n"
            "- Run one motif (an arpeggio, a bass riff or an ostinato) through the whole track and let it grow "
            "toward the drop.\n"
            "- Intro sparse, groove steady, build rising (riser, more percussion), drop is the fullest moment with "
            "an impact exactly on its downbeat, outro releases.\n"
            "- Glue the mix: duck pads under the kick or bass, one shared reverb.\n"
            "- Put accents on the grid position listed next to each event; nudge only when the offset is small. "
            "Tap accents stay quiet and belong to the groove.";
    return text;
}

}  // namespace mirovan
