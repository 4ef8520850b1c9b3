#include "model/project/audio/AudioGainEnvelope.h"

#include <algorithm>
#include <cmath>

#include "model/project/audio/AudioStretch.h"
#include "model/project/edit/EditLimits.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

constexpr double kRampSeconds = 0.006;
constexpr float kFastSliceGain = 0.7f;
constexpr float kSampleScale = 32767.0f;

void clipInPlace(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

float frameValue(const int16_t* frame, int channels, int channel, bool averages) {
    if (!averages)
        return static_cast<float>(frame[channel]) / kSampleScale;
    int32_t total = 0;
    for (int k = 0; k < channels; ++k)
        total += frame[k];
    return static_cast<float>(total) / (kSampleScale * static_cast<float>(channels));
}

// Fills `piece` with `count` samples of the track at the output rate, starting at
// source frame `firstFrame`. Frames outside the track read as silence.
void readPiece(const TrackChannel& track, int64_t frames, int channels, int64_t firstFrame, double outputRate,
               std::size_t count, std::vector<float>& piece) {
    piece.assign(count, 0.0f);
    const auto length = static_cast<int64_t>(count);
    // A piece wholly before or after the track stays silent. Past this test firstFrame
    // lies within (-length, frames), so the differences below cannot overflow, whatever
    // start a track claims.
    if (firstFrame >= frames || firstFrame <= -length)
        return;
    const int16_t* data = track.samples.data();
    const int channel = std::clamp(track.channel, 0, channels - 1);
    if (track.sampleRate == outputRate) {
        // Same rate: output sample j is frame firstFrame + j, so only the bounds need care.
        const int64_t first = std::clamp<int64_t>(-firstFrame, 0, length);
        const int64_t last = std::clamp<int64_t>(frames - firstFrame, first, length);
        for (int64_t j = first; j < last; ++j)
            piece[static_cast<std::size_t>(j)] =
                frameValue(data + (firstFrame + j) * channels, channels, channel, track.averagesChannels);
        return;
    }
    for (std::size_t j = 0; j < count; ++j) {
        const int64_t offset = saturatingCast<int64_t>(static_cast<double>(j) * track.sampleRate / outputRate);
        if (offset >= -firstFrame && offset < frames - firstFrame)
            piece[j] = frameValue(data + (firstFrame + offset) * channels, channels, channel, track.averagesChannels);
    }
}

}  // namespace

std::vector<float> audioGainEnvelope(const std::vector<ClipSlice>& slices, const TrackChannel& track,
                                     double outputRate) {
    requireWithinEditLimits(slices);
    const std::size_t total = saturatingCast<std::size_t>(EditTimeline{slices}.outputDuration() * outputRate);
    std::vector<float> output(total, 0.0f);
    if (slices.empty())
        return output;

    const int channels = std::max(1, track.channels);
    // Never read past the samples actually given, whatever the description claims.
    const int64_t frames =
        std::clamp<int64_t>(track.frames, 0, static_cast<int64_t>(track.samples.size()) / channels);
    const int64_t ramp = saturatingCast<int64_t>(kRampSeconds * outputRate);

    std::vector<float> piece;
    std::vector<float> stretched;
    std::size_t written = 0;
    for (const auto& slice : slices) {
        const int64_t n = saturatingCast<int64_t>(slice.outputLength() * outputRate);
        if (n <= 0)
            continue;
        const int64_t firstFrame = saturatingCast<int64_t>(std::round((slice.start - track.start) * track.sampleRate));
        const int64_t fade = std::min(n / 2, ramp);
        const std::size_t sourceCount = saturatingCast<std::size_t>(static_cast<double>(n) * slice.speed);

        readPiece(track, frames, channels, firstFrame, outputRate, sourceCount, piece);
        const std::vector<float>* sound = &piece;
        if (slice.speed != 1) {
            stretched = stretchSamples(piece, n, outputRate);
            sound = &stretched;
        }
        const float* in = sound->data();
        const float gain = slice.speed > 1 ? kFastSliceGain : 1.0f;
        const float divisor = static_cast<float>(fade >= 2 ? fade : 1);
        const int64_t room = static_cast<int64_t>(total) - static_cast<int64_t>(written);
        const int64_t count = std::min(n, std::max<int64_t>(room, 0));
        float* out = output.data() + written;
        // The ramps at both ends, then the plain middle in a loop the compiler vectorises.
        auto weighted = [&](int64_t j) {
            const int64_t edge = std::min(j, n - 1 - j);
            const float weight = edge < fade ? static_cast<float>(edge) / divisor : 1.0f;
            out[j] = weight * in[j] * gain;
        };
        const int64_t middleBegin = std::min(fade, count);
        const int64_t middleEnd = std::max(middleBegin, std::min(n - fade, count));
        for (int64_t j = 0; j < middleBegin; ++j)
            weighted(j);
        for (int64_t j = middleBegin; j < middleEnd; ++j)
            out[j] = in[j] * gain;
        for (int64_t j = middleEnd; j < count; ++j)
            weighted(j);
        written += static_cast<std::size_t>(n);
        if (written >= total)
            break;
    }
    return output;
}

void applyGainClipped(float gain, std::vector<float>& left, std::vector<float>& right) {
    if (gain == 1.0f)
        return;
    for (auto* channel : {&left, &right})
        for (float& sample : *channel)
            sample = std::clamp(sample * gain, -1.0f, 1.0f);
}

void mixIntoBuffer(std::span<const float> sourceLeft, std::span<const float> sourceRight, std::vector<float>& mixLeft,
                   std::vector<float>& mixRight) {
    auto mix = [](std::span<const float> source, std::vector<float>& target) {
        const std::size_t count = std::min(source.size(), target.size());
        float* out = target.data();
        const float* in = source.data();
        for (std::size_t i = 0; i < count; ++i)
            out[i] += in[i];
        clipInPlace(out, count);
    };
    mix(sourceLeft, mixLeft);
    mix(sourceRight, mixRight);
}

std::vector<float> interleaveStereo(int64_t from, int64_t to, std::span<const float> left,
                                    std::span<const float> right) {
    const auto frames = static_cast<int64_t>(std::min(left.size(), right.size()));
    from = std::clamp<int64_t>(from, 0, frames);
    to = std::clamp<int64_t>(to, 0, frames);
    if (to <= from)
        return {};
    std::vector<float> result(static_cast<std::size_t>(2 * (to - from)));
    for (int64_t i = from; i < to; ++i) {
        result[static_cast<std::size_t>(2 * (i - from))] = left[static_cast<std::size_t>(i)];
        result[static_cast<std::size_t>(2 * (i - from) + 1)] = right[static_cast<std::size_t>(i)];
    }
    return result;
}

std::vector<float> averageChannels(std::span<const float> x, std::span<const float> y) {
    const std::size_t count = std::min(x.size(), y.size());
    std::vector<float> result(count);
    for (std::size_t i = 0; i < count; ++i)
        result[i] = (x[i] + y[i]) * 0.5f;
    return result;
}

}  // namespace mirovan
