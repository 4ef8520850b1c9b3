#pragma once

#include <cstdint>
#include <vector>

#include "model/project/edit/EditTimeline.h"
#include "model/project/recording/TapEvent.h"

namespace mirovan {

// The tap-click lane of an exported soundtrack.

// Edited times of the taps that sound, in tap order: taps that were cut out, that fall
// in a sped-up slice or in a slice that hides the pointer make no click.
std::vector<double> tapClickTimes(const std::vector<TapEvent>& taps, const EditTimeline& timeline);

// trunc(duration x rate) mono samples in -1...1 with a 30 ms, 2.6 kHz decaying click
// starting at each time; overlapping clicks add up, and a click past the end is cut off.
// Times that are not finite are skipped; a non-finite length gives an empty track.
std::vector<float> tapClickTrack(const std::vector<double>& times, double duration, double rate);
// Samples from … to − 1 of the same track, for one piece of a long edit at a time.
std::vector<float> tapClickTrack(const std::vector<double>& times, double duration, double rate, int64_t from,
                                 int64_t to);

}  // namespace mirovan
