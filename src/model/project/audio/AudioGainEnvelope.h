#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/project/edit/ClipSlice.h"

namespace mirovan {

// Where one raw track lies and how to read one channel of it.
struct TrackChannel {
    std::span<const int16_t> samples;  // interleaved by frame
    int64_t frames = 0;
    int channels = 1;
    int channel = 0;
    bool averagesChannels = false;  // the mean of all channels instead of `channel`
    double start = 0;               // recording seconds of frame 0
    double sampleRate = 48000;
};

// One channel of a raw track laid through the cut at `outputRate`: every slice's stretch
// is read (nearest earlier frame), stretched to its output length when the slice plays at
// another speed (fast slices at gain 0.7), with 6 ms linear ramps at both ends of every
// slice. Covers the whole edited duration; anything the slices do not reach stays 0.
// Throws EditLimitError, before allocating anything, for a cut beyond the edit limits.
std::vector<float> audioGainEnvelope(const std::vector<ClipSlice>& slices, const TrackChannel& track,
                                     double outputRate);
// Output samples from … to − 1 of the same, so that a long edit is laid one piece at a time.
std::vector<float> audioGainEnvelope(const std::vector<ClipSlice>& slices, const TrackChannel& track,
                                     double outputRate, int64_t from, int64_t to);
// trunc(output duration × rate): how many samples the envelope of a cut has.
int64_t envelopeLength(const std::vector<ClipSlice>& slices, double outputRate);

// Scales both channels by `gain` and clips them to −1 … 1; nothing at all at gain 1.
void applyGainClipped(float gain, std::span<float> left, std::span<float> right);
// Adds the sources into the mix over the shorter length of each pair, clipping what was
// added to −1 … 1. A mono source is passed as both sources.
void mixIntoBuffer(std::span<const float> sourceLeft, std::span<const float> sourceRight, std::span<float> mixLeft,
                   std::span<float> mixRight);
// Frames from … to − 1 as L, R, L, R, …, both ends clamped to the shorter channel; empty
// when the clamped range is backwards.
std::vector<float> interleaveStereo(int64_t from, int64_t to, std::span<const float> left,
                                    std::span<const float> right);
// (x + y) / 2 over the shorter length.
std::vector<float> averageChannels(std::span<const float> x, std::span<const float> y);

}  // namespace mirovan
