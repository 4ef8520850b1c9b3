#pragma once

#include <map>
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
// The first run of guessed keys at or after t, accepted.
MaskRegion acceptingGuesses(const MaskRegion& mask, double t);
// The mask's span reaches more than 0.25 s beyond its keys.
bool outgrowsTrack(const MaskRegion& mask);
// The followed text, "Object" for a mask picked by clicks, else "Area".
std::string kindLabel(const MaskRegion& mask);
// Trimmed, and cut to start at its first letter or digit (kept whole when it has none).
std::string labelText(const std::string& text);
// Labels unique in the list: the second "Area" is "Area 2".
std::map<Uuid, std::string> uniqueLabels(const std::vector<MaskRegion>& masks);

}  // namespace MaskTrack

// Seconds between the ruler's ticks at a zoom of `pointsPerSecond`.
double rulerTickStep(double pointsPerSecond);
// The labelled step: the first of 0.01 s … 300 s at least 80 points wide.
double rulerMajorStep(double pointsPerSecond);
// "1:05", "1:05.5" or "0:07.25", by the major step's size.
std::string formatTimeLabel(double t, double majorStep);

}  // namespace mirovan
