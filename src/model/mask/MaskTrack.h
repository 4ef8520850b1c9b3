#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/mask/MaskRegion.h"

namespace mirovan {

// Where masks are and what they are called: the computations that the renderer, the
// timeline, the inspector and the agent share. Pure functions of values.
namespace MaskTrack {

// The masks with start ≤ t < end, in list order; a NaN time keeps none.
std::vector<MaskRegion> activeAt(const std::vector<MaskRegion>& masks, double t);
// The rectangle at t: `rect` without keys, else the keys blended linearly, held before
// the first and after the last.
Rect rectAt(const MaskRegion& mask, double t);
// The times at which runs of guessed keys begin.
std::vector<double> guessStarts(const MaskRegion& mask);
// A run of guessed keys: where the follow did not see what the mask hides.
struct UnsureSpan {
    double from = 0;  // the run's first key
    double to = 0;  // its last key
    // The first key seen again after the run; none when the run ends the track.
    std::optional<double> seenAgain;
    bool startsTrack = false;  // the run is the track's first key on
};
// The runs of guessed keys, in track order.
std::vector<UnsureSpan> unsureSpans(const MaskRegion& mask);
// The first run of guessed keys at or after t, accepted.
MaskRegion acceptingGuesses(const MaskRegion& mask, double t);
// The mask's span reaches more than 0.25 s beyond its keys.
bool outgrowsTrack(const MaskRegion& mask);
// The corner radius in the units of `frame`: the shorter side of the mask's `rect`
// scaled into the frame, times half its roundness (clamped to 0…1).
double cornerRadius(const MaskRegion& mask, const Rect& frame);
// The whole path moved and scaled so that its rectangle at t becomes `rect`; every key
// counts as seen afterwards.
MaskRegion movingTrack(const MaskRegion& mask, const Rect& rect, double t);
// The keys within `reach` seconds of t pulled towards `rect` (fully at t, smoothly less
// farther away), with a key at t.
MaskRegion reshapingTrack(const MaskRegion& mask, const Rect& rect, double t, double reach);
// The keys sorted and steadied as the mask's track. The span stays the user's: where the
// keys end early the mask holds its place, so a follow never uncovers what it hid.
MaskRegion withTrack(const MaskRegion& mask, std::vector<MaskKey> keys);
// Masks in `masks` with the one of `id` replaced by `replacements` (the first in its
// place, the rest at the end) and the rest of its follow group dropped.
std::vector<MaskRegion> replacingGroup(const std::vector<MaskRegion>& masks, const Uuid& id,
                                       const std::vector<MaskRegion>& replacements);
// The followed text, "Object" for a mask picked by clicks, else "Area".
std::string kindLabel(const MaskRegion& mask);
// Trimmed, and cut to start at its first letter or digit (kept whole when it has none).
std::string labelText(const std::string& text);
// Labels unique in the list: the second "Area" is "Area 2".
std::map<Uuid, std::string> uniqueLabels(const std::vector<MaskRegion>& masks);

}  // namespace MaskTrack

// Keys with jitter below 0.004 smoothed away: a key whose neighbours all lie that close
// takes their mean. Real motion is left alone.
std::vector<MaskKey> steadiedKeys(const std::vector<MaskKey>& keys);

// Seconds between the ruler's ticks at a zoom of `pointsPerSecond`.
double rulerTickStep(double pointsPerSecond);
// The labelled step: the first of 0.01 s … 300 s at least 80 points wide.
double rulerMajorStep(double pointsPerSecond);
// "1:05", "1:05.5" or "0:07.25", by the major step's size.
std::string formatTimeLabel(double t, double majorStep);

}  // namespace mirovan
