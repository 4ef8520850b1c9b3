/*
 * Compares sound made in one go with the same sound made in consecutive pieces, and demands
 * bit-equal floats. Some steps are pure functions of a sample range and get their position with
 * each call. Voice enhancement and ducking instead keep state from one piece to the next, so one
 * object must see the pieces in order, and each piece size starts with a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "model/project/audio/AudioGainEnvelope.h"
#include "model/project/audio/AudioStretch.h"
#include "model/project/audio/MusicTrack.h"
#include "model/project/audio/TapClickTrack.h"
#include "model/project/audio/VoiceEnhancement.h"
#include "model/project/audio/Waveform.h"

namespace mirovan {
namespace {

// A long lane is made a piece at a time: every piece size must give exactly the samples
// of the whole, or a long export would sound unlike its preview.

// Samples 0 … total − 1 made `piece` at a time by `make(first, end)`.
std::vector<float> inPieces(int64_t total, int64_t piece,
                            const std::function<std::vector<float>(int64_t, int64_t)>& make) {
    std::vector<float> all;
    // Pieces are asked for in rising order without gaps, which the steps that carry state depend
    // on. The last piece may be shorter.
    for (int64_t first = 0; first < total; first += piece) {
        const auto part = make(first, std::min(total, first + piece));
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Speech-like bursts over a quiet hiss, with a DC offset for the filter to take out.
std::vector<float> burstySignal(std::size_t count) {
    std::vector<float> samples(count);
    // The fixed seed makes each call return the same signal, so a failure can be repeated.
    uint32_t noise = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits become a value from −0.5 up to 0.5, then a hiss of at most 0.002.
        const float hiss = (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.004f;
        // Bursts last 7000 samples and are followed by 14000 quiet ones; the first covers 7000 to
        // 13999.
        const bool talking = (i / 7000) % 3 == 1;
        samples[i] = 0.05f + hiss + (talking ? 0.3f * static_cast<float>(std::sin(0.07 * static_cast<double>(i))) : 0);
    }
    return samples;
}

// One sample is the hardest case for state kept between calls, 777 leaves a shorter last piece,
// and 1 << 20 exceeds every signal here, so it makes the whole in a single piece.
const int64_t kPieceSizes[] = {1, 777, 4096, 1 << 20};

TEST(AudioPiecesTest, VoiceEnhancementInPiecesIsTheWholeChain) {
    for (double rate : {48000.0, 24000.0}) {
        const std::vector<float> raw = burstySignal(50000);
        const std::vector<float> whole = blockLevels(noiseGate(highPassFilter(raw, rate), rate));
        const auto render = [&](int64_t first, std::span<float> piece) {
            std::copy_n(raw.begin() + first, piece.size(), piece.begin());
        };
        for (int64_t size : kPieceSizes) {
            // Measuring gets the raw signal through the callback, in pieces of the same size,
            // before any piece is changed. The callback must therefore hand out unprocessed
            // samples.
            VoiceEnhancement enhancement =
                VoiceEnhancement::measure(render, static_cast<int64_t>(raw.size()), size, rate, [] {});
            const auto pieces = inPieces(static_cast<int64_t>(raw.size()), size, [&](int64_t first, int64_t end) {
                std::vector<float> piece(raw.begin() + first, raw.begin() + end);
                // The call passes no position, so the object has to know how far it has come.
                enhancement.apply(piece);
                return piece;
            });
            EXPECT_EQ(pieces, whole) << rate << " Hz in pieces of " << size;
        }
    }
}

TEST(AudioPiecesTest, StretchedSlicesEnvelopesAndClicksInPiecesAreTheWhole) {
    const std::vector<float> input = burstySignal(9000);
    // Half the input's length, the same length and more than double.
    for (int64_t count : {4500, 9000, 20011}) {
        const auto whole = stretchSamples(input, count, 48000);
        for (int64_t size : kPieceSizes) {
            const auto pieces = inPieces(count, size, [&](int64_t from, int64_t to) {
                // The reach is the stretch of input that output samples from … to need. Only that
                // part is passed on, but the full input and output lengths go along, since the
                // range alone does not tell where it lies in the whole.
                const StretchReach reach = stretchReach(static_cast<int64_t>(input.size()), count, 48000, from, to);
                return stretchSampleRange(std::span<const float>(input).subspan(static_cast<std::size_t>(reach.first),
                                                                               static_cast<std::size_t>(reach.end - reach.first)),
                                          static_cast<int64_t>(input.size()), count, 48000, from, to);
            });
            EXPECT_EQ(pieces, whole) << count << " in pieces of " << size;
        }
    }

    // A 44.1 kHz stereo track through a cut at three speeds, one slice starting before the track.
    std::vector<int16_t> frames;
    for (float sample : burstySignal(2 * 44100))
        frames.push_back(static_cast<int16_t>(sample * 20000));
    // One second of sound starting at 0.1 s, so it ends at 1.1 s: the first slice begins in
    // silence, the third runs past the end and the fourth hears nothing.
    TrackChannel track{frames, 44100, 2, 1, false, 0.1, 44100};
    std::vector<ClipSlice> slices;
    for (auto [start, end, speed] : {std::tuple{0.0, 0.4, 1.0}, {0.5, 0.9, 0.5}, {1.0, 1.9, 2.0}, {1.9, 2.3, 1.0}}) {
        ClipSlice slice;
        slice.start = start;
        slice.end = end;
        slice.speed = speed;
        slices.push_back(slice);
    }
    const auto envelope = audioGainEnvelope(slices, track, 48000);
    // The taps at 0.5 and 0.5001 s are about five samples apart, so their clicks overlap; the one
    // at 2.0 s falls on the very end of the track.
    const std::vector<double> taps{0.01, 0.5, 0.5001, 1.23, 2.0};
    const auto clicks = tapClickTrack(taps, 2.0, 48000);
    for (int64_t size : kPieceSizes) {
        EXPECT_EQ(inPieces(static_cast<int64_t>(envelope.size()), size,
                           [&](int64_t from, int64_t to) { return audioGainEnvelope(slices, track, 48000, from, to); }),
                  envelope)
            << size;
        EXPECT_EQ(inPieces(static_cast<int64_t>(clicks.size()), size,
                           [&](int64_t from, int64_t to) { return tapClickTrack(taps, 2.0, 48000, from, to); }),
                  clicks)
            << size;
    }
}

TEST(AudioPiecesTest, MusicFadesAndDuckingInPiecesAreTheWhole) {
    const std::vector<float> music = burstySignal(200000);
    const std::vector<float> voice = burstySignal(200000);
    std::vector<float> whole = music;
    MusicTrack::applyFades(whole, 1000, 190000, true, true, 48000);
    // Copied after the fades but before the ducking, so the last check can tell whether ducking
    // changed anything.
    std::vector<float> wholeRight = whole;
    MusicTrack::duck(whole, voice, 48000);
    for (int64_t size : kPieceSizes) {
        MusicTrack::Ducking ducking(48000);
        std::vector<float> right;
        const auto left = inPieces(static_cast<int64_t>(music.size()), size, [&](int64_t from, int64_t to) {
            std::vector<float> piece(music.begin() + from, music.begin() + to);
            // The fade limits count from the start of the whole lane, so the piece has to say
            // where it begins.
            MusicTrack::applyFades(std::span<float>(piece), static_cast<std::size_t>(from), 1000, 190000, true, true,
                                   48000);
            std::vector<float> other = piece;
            // Both channels are ducked in one call. Two calls would advance the state twice for
            // the same stretch of voice.
            ducking.apply(std::span<const float>(voice).subspan(static_cast<std::size_t>(from), piece.size()), piece,
                          other);
            right.insert(right.end(), other.begin(), other.end());
            return piece;
        });
        EXPECT_EQ(left, whole) << size;
        EXPECT_EQ(right, whole) << size;
    }
    // Without a difference here, the comparisons above would also pass if ducking did nothing.
    EXPECT_NE(wholeRight, whole);  // the voice did duck the music
}

}  // namespace
}  // namespace mirovan
