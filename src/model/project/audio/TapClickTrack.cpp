/*
 * Builds the click lane in two steps: taps are mapped to edited times and filtered, then one click
 * waveform is mixed into a silent buffer at each time. Sample positions count from the start of
 * the full track even when a piece is rendered, so the pieces join without a seam.
 */
#include "model/project/audio/TapClickTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Numeric.h"

namespace mirovan {

std::vector<double> tapClickTimes(const std::vector<TapEvent>& taps, const EditTimeline& timeline) {
    std::vector<double> times;
    for (const TapEvent& tap : taps) {
        const auto output = timeline.outputTime(tap.time);
        if (!output)
            continue;
        const auto index = timeline.sliceIndex(*output);
        if (!index)
            continue;
        const ClipSlice& slice = timeline.slices[*index];
        if (slice.speed <= 1 && !slice.hidesPointer)
            times.push_back(*output);
    }
    return times;
}

// The open upper bound is clamped to the track's length, which gives the whole track.
std::vector<float> tapClickTrack(const std::vector<double>& times, double duration, double rate) {
    return tapClickTrack(times, duration, rate, 0, INT64_MAX);
}

std::vector<float> tapClickTrack(const std::vector<double>& times, double duration, double rate, int64_t from,
                                 int64_t to) {
    const double length = duration * rate;
    if (!std::isfinite(length))
        return {};
    const int64_t count = saturatingInt64(length);
    if (count <= 0)
        return {};
    // `from` is clamped first because it is the lower bound for `to`; a reversed range gives an
    // empty piece.
    from = std::clamp<int64_t>(from, 0, count);
    to = std::clamp<int64_t>(to, from, count);
    std::vector<float> track(static_cast<size_t>(to - from), 0.0f);

    // Every click is the same waveform, so it is computed once.
    const int64_t clickLength = saturatingInt64(0.03 * rate);
    // At 48000 Hz a click has 1440 samples. It is capped by the full track, not by the piece, so
    // that every piece uses the same waveform.
    std::vector<float> click(static_cast<size_t>(std::clamp<int64_t>(clickLength, 0, count)));
    for (size_t j = 0; j < click.size(); ++j) {
        const double u = static_cast<double>(j) / rate;
        const double c = std::sin(16336.281798666923 * u) * std::exp(-u / 0.006);
        click[j] = static_cast<float>(c) * 0.35f;
    }
    const auto clickSize = static_cast<int64_t>(click.size());
    if (clickSize == 0)
        return track;

    for (double time : times) {
        const double position = time * rate;
        if (!std::isfinite(position))
            continue;
        const int64_t first = saturatingInt64(position);
        // Bounds checked before adding, so that nothing overflows near the int64 ends.
        if (first >= to || first <= from - clickSize)
            continue;
        // With from = 1000 and a click starting at 900, j begins at 100 and writes track[0].
        const int64_t begin = std::max<int64_t>(0, from - first);
        const int64_t end = std::min(clickSize, to - first);
        for (int64_t j = begin; j < end; ++j) {
            float& sample = track[static_cast<size_t>(first + j - from)];
            // Clamping after each addition means that overlapping clicks are limited in the order
            // of `times`.
            sample = std::clamp(click[static_cast<size_t>(j)] + sample, -1.0f, 1.0f);
        }
    }
    return track;
}

}  // namespace mirovan
