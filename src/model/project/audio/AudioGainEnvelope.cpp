/*
 * Renders one track through the edited slices into mono float samples at the output rate, and
 * offers the small buffer steps for gain, mixing and interleaving. The slices are walked in output
 * order with a running frame position; each one that touches the wanted range has its recorded
 * stretch read, time-stretched when its speed is not 1, then faded at both ends and scaled.
 * Positions inside a slice are counted from the slice's own start, so a partial range keeps its
 * fades in place.
 */
#include "model/project/audio/AudioGainEnvelope.h"

#include <algorithm>
#include <cmath>

#include "model/project/audio/AudioStretch.h"

#include "model/project/edit/EditLimits.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// At 48000 Hz this is a fade of 288 samples.
constexpr double kRampSeconds = 0.006;
constexpr float kFastSliceGain = 0.7f;
// Full positive scale maps to exactly 1, while −32768 comes out slightly below −1.
constexpr float kSampleScale = 32767.0f;

void clipInPlace(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

float frameValue(const int16_t* frame, int channels, int channel, bool averages) {
    if (!averages)
        return static_cast<float>(frame[channel]) / kSampleScale;
    // Summed in 32 bits, since two 16-bit samples can already exceed the 16-bit range. Stereo
    // values 16384 and 0 average to about 0.25.
    int32_t total = 0;
    for (int k = 0; k < channels; ++k)
        total += frame[k];
    return static_cast<float>(total) / (kSampleScale * static_cast<float>(channels));
}

// Sample `index` of a slice's recorded stretch at the output rate, the stretch starting
// at source frame `firstFrame`; frames outside the track read as silence.
float pieceSample(const TrackChannel& track, int64_t frames, int channels, int channel, int64_t firstFrame,
                  double outputRate, int64_t index) {
    // No interpolation takes place: each output sample takes one source frame. With a track at
    // 96000 Hz and output at 48000 Hz, index 3 reads offset 6.
    const int64_t offset = track.sampleRate == outputRate
                               ? index
                               : saturatingCast<int64_t>(static_cast<double>(index) * track.sampleRate / outputRate);
    // Compared before adding, so that nothing overflows whatever start a track claims.
    if (offset < -firstFrame || offset >= frames - firstFrame)
        return 0.0f;
    return frameValue(track.samples.data() + (firstFrame + offset) * channels, channels, channel,
                      track.averagesChannels);
}

// Samples first … end − 1 of a slice's recorded stretch of `count` samples at the output rate.
std::vector<float> readPiece(const TrackChannel& track, int64_t frames, int channels, int64_t firstFrame,
                             double outputRate, int64_t count, int64_t first, int64_t end) {
    std::vector<float> piece(static_cast<std::size_t>(std::max<int64_t>(0, end - first)), 0.0f);
    // A stretch wholly before or after the track stays silent. Past this test firstFrame
    // lies within (-count, frames), so the differences cannot overflow.
    if (firstFrame >= frames || firstFrame <= -count)
        return piece;
    // A channel number outside the track is moved to the nearest existing channel, so the read
    // stays inside the frame.
    const int channel = std::clamp(track.channel, 0, channels - 1);
    for (int64_t j = first; j < end; ++j)
        piece[static_cast<std::size_t>(j - first)] =
            pieceSample(track, frames, channels, channel, firstFrame, outputRate, j);
    return piece;
}

}  // namespace

int64_t envelopeLength(const std::vector<ClipSlice>& slices, double outputRate) {
    return static_cast<int64_t>(saturatingCast<std::size_t>(EditTimeline{slices}.outputDuration() * outputRate));
}

std::vector<float> audioGainEnvelope(const std::vector<ClipSlice>& slices, const TrackChannel& track,
                                     double outputRate) {
    // The limits are checked before the length is computed, because that length decides the size
    // of the buffer.
    requireWithinEditLimits(slices);
    return audioGainEnvelope(slices, track, outputRate, 0, envelopeLength(slices, outputRate));
}

std::vector<float> audioGainEnvelope(const std::vector<ClipSlice>& slices, const TrackChannel& track,
                                     double outputRate, int64_t from, int64_t to) {
    requireWithinEditLimits(slices);
    const int64_t total = envelopeLength(slices, outputRate);
    from = std::clamp<int64_t>(from, 0, total);
    // The lower bound is `from`, so the size below cannot go negative: from 500 with to 300 gives
    // an empty result.
    to = std::clamp<int64_t>(to, from, total);
    std::vector<float> output(static_cast<std::size_t>(to - from), 0.0f);

    // At least 1, as the sample count is divided by it next. Samples are interleaved, so 10 stereo
    // values make 5 frames.
    const int channels = std::max(1, track.channels);
    // Never read past the samples actually given, whatever the description claims.
    const int64_t frames =
        std::clamp<int64_t>(track.frames, 0, static_cast<int64_t>(track.samples.size()) / channels);
    const int64_t ramp = saturatingCast<int64_t>(kRampSeconds * outputRate);

    int64_t written = 0;
    for (const auto& slice : slices) {
        if (written >= to)
            break;
        const int64_t n = saturatingCast<int64_t>(slice.outputLength() * outputRate);
        if (n <= 0)
            continue;
        // The position advances before any skip, so slices ahead of the range still push later
        // ones to their right place.
        const int64_t sliceBegin = written;
        written += n;
        // The part of this slice that lies in the range and in the output.
        const int64_t first = std::max<int64_t>(from - sliceBegin, 0);
        // For a slice at 1000 with n = 500 and a range of 1200 to 1400, first is 200 and end is
        // 400; writing then starts at output index 1000 + 200 − 1200 = 0.
        const int64_t end = std::min({n, to - sliceBegin, total - sliceBegin});
        if (end <= first)
            continue;
        // Negative when the track starts after the slice: slice start 2 s, track start 3 s at
        // 48000 Hz gives −48000, and the missing frames read as silence.
        const int64_t firstFrame = saturatingCast<int64_t>(std::round((slice.start - track.start) * track.sampleRate));
        // Limited to half the slice so that the two fades never overlap: n = 100 fades over 50
        // samples at each end.
        const int64_t fade = std::min(n / 2, ramp);

        std::vector<float> sound;
        if (slice.speed != 1) {
            // Recorded samples the slice uses up, still at the output rate: at speed 2, n = 48000
            // needs 96000.
            const auto sourceCount = static_cast<int64_t>(saturatingCast<std::size_t>(static_cast<double>(n) * slice.speed));
            // Only the recorded samples needed for first to end are read. The reach must be asked
            // with the same counts and rate as the stretch itself, since the piece passed on
            // begins at reach.first.
            const StretchReach reach = stretchReach(sourceCount, n, outputRate, first, end);
            sound = stretchSampleRange(readPiece(track, frames, channels, firstFrame, outputRate, sourceCount, reach.first,
                                                 reach.end),
                                       sourceCount, n, outputRate, first, end);
        } else {
            sound = readPiece(track, frames, channels, firstFrame, outputRate, n, first, end);
        }
        // Only sped-up slices are lowered; slowed ones keep full level.
        const float gain = slice.speed > 1 ? kFastSliceGain : 1.0f;
        const float divisor = static_cast<float>(fade >= 2 ? fade : 1);
        float* out = output.data() + (sliceBegin + first - from);
        for (int64_t j = first; j < end; ++j) {
            const int64_t edge = std::min(j, n - 1 - j);
            const float in = sound[static_cast<std::size_t>(j - first)];
            // With a fade of 288, sample 144 is scaled by 144 / 288 = 0.5. The first and last
            // samples of a faded slice have edge 0 and are silent, which avoids a click at the
            // cut.
            out[j - first] = edge < fade ? static_cast<float>(edge) / divisor * in * gain : in * gain;
        }
    }
    return output;
}

void applyGainClipped(float gain, std::span<float> left, std::span<float> right) {
    // At a gain of exactly 1 the samples are left untouched, so no clamping happens either.
    if (gain == 1.0f)
        return;
    for (std::span<float> channel : {left, right})
        for (float& sample : channel)
            sample = std::clamp(sample * gain, -1.0f, 1.0f);
}

void mixIntoBuffer(std::span<const float> sourceLeft, std::span<const float> sourceRight, std::span<float> mixLeft,
                   std::span<float> mixRight) {
    auto mix = [](std::span<const float> source, std::span<float> target) {
        const std::size_t count = std::min(source.size(), target.size());
        float* out = target.data();
        const float* in = source.data();
        for (std::size_t i = 0; i < count; ++i)
            out[i] += in[i];
        // Clipping follows every call, so the order of sources can matter: 0.8 + 0.5 is held at
        // 1.0, and adding −0.5 then gives 0.5, not 0.8. Target samples beyond the common length
        // are not touched.
        clipInPlace(out, count);
    };
    mix(sourceLeft, mixLeft);
    mix(sourceRight, mixRight);
}

std::vector<float> interleaveStereo(int64_t from, int64_t to, std::span<const float> left,
                                    std::span<const float> right) {
    // Both range ends are clamped to the shorter channel, so every index read exists on both
    // sides.
    const auto frames = static_cast<int64_t>(std::min(left.size(), right.size()));
    from = std::clamp<int64_t>(from, 0, frames);
    to = std::clamp<int64_t>(to, 0, frames);
    if (to <= from)
        return {};
    std::vector<float> result(static_cast<std::size_t>(2 * (to - from)));
    for (int64_t i = from; i < to; ++i) {
        // Indexes are relative to `from`: a range of 10 to 12 gives left 10, right 10, left 11,
        // right 11.
        result[static_cast<std::size_t>(2 * (i - from))] = left[static_cast<std::size_t>(i)];
        result[static_cast<std::size_t>(2 * (i - from) + 1)] = right[static_cast<std::size_t>(i)];
    }
    return result;
}

std::vector<float> averageChannels(std::span<const float> x, std::span<const float> y) {
    // The result is as long as the shorter input; the surplus of the longer one is dropped.
    const std::size_t count = std::min(x.size(), y.size());
    std::vector<float> result(count);
    for (std::size_t i = 0; i < count; ++i)
        result[i] = (x[i] + y[i]) * 0.5f;
    return result;
}

}  // namespace mirovan
