/*
 * Compares each vector version of the pixel kernels the processor can run with the plain version,
 * which serves as the reference. A test draws its input from a seeded generator, runs both
 * versions on it and expects equal output, except for float sums, which may differ by rounding.
 * Widths lie on and around the vector sizes, inputs often start one element into their allocation,
 * and guard values show writes outside a row. The tests at the end cover how a level is chosen, by
 * call and by environment variable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

// Failures name the level.
static void PrintTo(PixelLevel level, std::ostream* out) { *out << pixelLevelName(level); }

namespace {

// Widths around every vector width (4, 8 and 16 pixels), and a picture of one pixel.
const std::vector<int> kWidths = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 33, 63, 100};
// Written past the end of every output: a kernel that overruns its row changes it.
constexpr uint32_t kGuard = 0xdeadbeef;
// As many as the widest vector has pixels, so one full vector written just past the row still
// lands in memory the row owns.
constexpr int kGuardPixels = 16;

// All four bytes are arbitrary, so colour may exceed alpha. Kernels that expect premultiplied
// input get their pixels from the next function instead.
std::vector<uint32_t> randomPixels(std::mt19937& random, int count) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(count));
    for (uint32_t& pixel : pixels)
        pixel = uint32_t(random());
    return pixels;
}

// Opaque or translucent premultiplied pixels: no channel above alpha.
uint32_t premultiplied(std::mt19937& random, uint32_t alpha) {
    uint32_t pixel = alpha << 24;
    // Each colour byte is drawn from 0 up to alpha itself: alpha 128 gives random() % 129, so 0 to
    // 128, and alpha 0 gives an all-zero pixel.
    for (int shift = 0; shift < 24; shift += 8)
        pixel |= uint32_t(random() % (alpha + 1)) << shift;
    return pixel;
}

// An output row with guard pixels after `count`, starting one pixel in so that no row is
// aligned to its vector width.
struct GuardedRow {
    // For a count of 4 this makes 21 words: one guard, the four pixels, then 16 guards. All of
    // them start as the guard value, so a pixel the kernel skips shows up as well.
    explicit GuardedRow(int count) : m_pixels(std::size_t(count + 1 + kGuardPixels), kGuard), m_count(count) {}
    uint32_t* data() { return m_pixels.data() + 1; }
    std::vector<uint32_t> written() const { return {m_pixels.begin() + 1, m_pixels.begin() + 1 + m_count}; }
    // Looks at the words behind the row and the single one before it, so a write on either side is
    // noticed.
    bool guardsKept() const {
        for (std::size_t i = std::size_t(m_count) + 1; i < m_pixels.size(); ++i)
            if (m_pixels[i] != kGuard)
                return false;
        return m_pixels[0] == kGuard;
    }

private:
    std::vector<uint32_t> m_pixels;
    int m_count;
};

// Every level the processor runs above plain, each against plain.
class PixelKernelsTest : public ::testing::TestWithParam<PixelLevel> {
protected:
    const PixelKernels& wide() const { return pixelKernelsAt(GetParam()); }
    const PixelKernels& plain() const { return pixelKernelsAt(PixelLevel::plain); }
    // GoogleTest builds a new fixture for each test, so each one starts from the same seed and a
    // failure repeats with the same pixels, whichever tests ran before.
    std::mt19937 random{1234};
};

// The weights go up to 256, one more than a byte holds, so a vector form that squeezed the weight
// into eight bits would turn the last case into weight 0.
TEST_P(PixelKernelsTest, RowsMixLikePlainAtEveryWidthAndWeight) {
    for (const int width : kWidths)
        for (const uint32_t weight : {0u, 1u, 77u, 128u, 255u, 256u}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", weight " << weight);
            // Inputs one pixel off their allocation, as an odd stride leaves them.
            const std::vector<uint32_t> from = randomPixels(random, width + 1), to = randomPixels(random, width + 1);
            GuardedRow expected(width), actual(width);
            plain().mixRows(from.data() + 1, to.data() + 1, expected.data(), width, weight);
            wide().mixRows(from.data() + 1, to.data() + 1, actual.data(), width, weight);
            EXPECT_EQ(actual.written(), expected.written());
            EXPECT_TRUE(actual.guardsKept());
        }
}

TEST_P(PixelKernelsTest, ColumnsMixLikePlainWhenEnlargingAndShrinking) {
    // The targets cover shrinking to a few pixels, to about half, equal size, one more, and
    // enlarging. For a source of 9 they are 1, 2, 3, 5, 9, 10, 21 and 63; for the smallest sources
    // some repeat, which does no harm.
    for (const int source : {1, 2, 3, 5, 9, 17, 33, 64})
        for (const int target : {1, 2, 3, source / 2 + 1, source, source + 1, 2 * source + 3, 7 * source}) {
            SCOPED_TRACE(::testing::Message() << source << " to " << target);
            const std::vector<uint32_t> line = randomPixels(random, source);
            const BilinearTaps taps = bilinearTaps(0, target, target, source);
            // One mixer, built once from the taps and the source width, serves both versions, so a
            // difference can come only from the mixing itself.
            const ColumnMixer mixer(taps, source);
            GuardedRow expected(target), actual(target);
            plain().mixColumns(mixer, line.data(), expected.data());
            wide().mixColumns(mixer, line.data(), actual.data());
            EXPECT_EQ(actual.written(), expected.written());
            EXPECT_TRUE(actual.guardsKept());
        }
}

TEST_P(PixelKernelsTest, SampleColumnsMixLikePlainAndLikeEachChannelOfAPixel) {
    for (const int source : {1, 2, 3, 5, 9, 17, 33, 64, 1080})
        for (const int target : {1, 2, 3, source / 2 + 1, (source * 4) / 5, source, source + 1, 2 * source + 3}) {
            SCOPED_TRACE(::testing::Message() << source << " to " << target);
            const std::vector<uint32_t> pixels = randomPixels(random, source);
            // The samples start at index 1, which leaves them off any vector alignment. Each is
            // the low byte of its pixel, and that lets the pixel mixer check them further down.
            std::vector<uint8_t> line(std::size_t(source) + 1);
            for (std::size_t x = 0; x < pixels.size(); ++x)
                line[x + 1] = uint8_t(pixels[x]);
            const BilinearTaps taps = bilinearTaps(0, target, target, source);
            // A byte past the end of every output: a kernel that overruns its row changes it.
            std::vector<uint8_t> expected(std::size_t(target) + 1, 0xa5), actual(std::size_t(target) + 1, 0xa5);
            const SampleColumnMixer mixer(taps, source);
            plain().mixSampleColumns(mixer, line.data() + 1, expected.data());
            wide().mixSampleColumns(mixer, line.data() + 1, actual.data());
            // The vectors are compared whole, so this covers the extra byte at the end as well as
            // the samples.
            EXPECT_EQ(actual, expected);
            // The samples are the blue channel of the same pixels mixed whole.
            GuardedRow mixedPixels(target);
            const ColumnMixer pixelMixer(taps, source);
            plain().mixColumns(pixelMixer, pixels.data(), mixedPixels.data());
            const std::vector<uint32_t> whole = mixedPixels.written();
            for (int x = 0; x < target; ++x)
                ASSERT_EQ(expected[std::size_t(x)], uint8_t(whole[std::size_t(x)])) << "column " << x;
        }
}

TEST_P(PixelKernelsTest, RowsHalveLikePlainWithAnOddColumnLeftOut) {
    for (const int width : kWidths) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        // An output of 3 pixels gets a source of 7: three pairs, and a seventh column that belongs
        // to none of them.
        const int sourceWidth = 2 * width + 1;
        const std::vector<uint32_t> upper = randomPixels(random, sourceWidth + 1);
        const std::vector<uint32_t> lower = randomPixels(random, sourceWidth + 1);
        // Points at the same two rows, so the kernel is given real rows of the full source width
        // here too.
        const NextRows next{upper.data() + 1, lower.data() + 1};
        GuardedRow expected(width), actual(width);
        plain().halveRows(upper.data() + 1, lower.data() + 1, expected.data(), width, next);
        wide().halveRows(upper.data() + 1, lower.data() + 1, actual.data(), width, next);
        EXPECT_EQ(actual.written(), expected.written());
        EXPECT_TRUE(actual.guardsKept());
    }
}

TEST_P(PixelKernelsTest, GrayLevelsAreThePlainOnesAndATranslucentPixelAnywhereIsFound) {
    // Runs of a few colours, as on a phone's screen, so that a run of eight repeats the
    // colour converted last, and some runs change colour within eight pixels.
    const std::vector<uint32_t> palette = {0xff000000u, 0xffffffffu, 0xff3a7bd5u, 0xff808080u, 0xffe4002bu};
    for (const int width : kWidths) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        std::vector<uint32_t> pixels;
        while (int(pixels.size()) < width) {
            // About a third of the runs get a random opaque colour and the others one from the
            // palette, so both repeated and new colours reach the conversion.
            const uint32_t colour = random() % 3 == 0 ? (uint32_t(random()) | 0xff000000u) : palette[random() % 5];
            pixels.insert(pixels.end(), std::size_t(1 + random() % 12), colour);
        }
        // The last run may go past the width, as runs are up to 12 pixels long, so the surplus is
        // cut off.
        pixels.resize(static_cast<std::size_t>(width));
        std::vector<uint8_t> expected(static_cast<std::size_t>(width)), actual(static_cast<std::size_t>(width));
        EXPECT_TRUE(plain().srgbGrayRow(pixels.data(), width, expected.data()));
        EXPECT_TRUE(wide().srgbGrayRow(pixels.data(), width, actual.data()));
        EXPECT_EQ(actual, expected);

        // The first, middle and last pixel in turn. In widths that are no multiple of the vector,
        // the last one falls to the leftover pixels, which must be checked like the rest.
        for (const int translucent : {0, width / 2, width - 1}) {
            std::vector<uint32_t> partly = pixels;
            // Clears only the lowest alpha bit, which makes 255 into 254, the smallest step away
            // from opaque.
            partly[std::size_t(translucent)] &= 0xfeffffffu;
            // Only the answer is checked: what the row holds after a refusal is left open.
            EXPECT_FALSE(wide().srgbGrayRow(partly.data(), width, actual.data())) << "at " << translucent;
        }
    }
}

// The 4:2:0 samples a conversion makes of two rows of `width` pixels, with guards after them.
template <typename Sample>
struct Rec709SamplesOf {
    // Chroma has half as many samples as luma, with one more for an odd width: 5 pixels need 3. An
    // even width leaves the extra one unused, as a further guard. For 8-bit samples the filler is
    // cut to 0xa5.
    std::vector<Sample> luma0, luma1, cb, cr;
    explicit Rec709SamplesOf(int width)
        : luma0(std::size_t(width) + kGuardPixels, Sample(0xa5a5)),
          luma1(luma0),
          cb(std::size_t(width) / 2 + 1 + kGuardPixels, Sample(0xa5a5)),
          cr(cb) {}
    // Compares the four vectors with their guards, so stray writes count as differences without a
    // separate check.
    bool operator==(const Rec709SamplesOf&) const = default;
};
using Rec709Samples = Rec709SamplesOf<uint8_t>;

TEST_P(PixelKernelsTest, Rec709SamplesAreThePlainOnesDitheredOrNotAndOnOneRow) {
    // Noise of the dither's shape: colour bytes 0 or 1, none in alpha.
    std::vector<uint32_t> raise(kDitherPeriod), lower(kDitherPeriod);
    for (int i = 0; i < kDitherPeriod; ++i) {
        raise[std::size_t(i)] = uint32_t(random()) & 0x00010101u;
        // Removing the bits already in the raising noise keeps the two apart: no colour byte is
        // raised and lowered at once.
        lower[std::size_t(i)] = uint32_t(random()) & 0x00010101u & ~raise[std::size_t(i)];
    }
    // The second row uses the two patterns in swapped roles, so a kernel that applied one row's
    // noise to both would give different samples.
    const DitherNoise noise[2] = {{raise.data(), lower.data()}, {lower.data(), raise.data()}};
    for (const int width : kWidths)
        for (const bool dithered : {false, true})
            for (const bool oneRow : {false, true})
                for (const bool opaque : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "width " << width << (dithered ? ", dithered" : "")
                                                      << (oneRow ? ", one row" : "") << (opaque ? ", opaque" : ""));
                    // Opaque pixels, with some translucent ones that the noise leaves alone
                    // unless all are opaque; white and black, which saturate.
                    std::vector<uint32_t> row0(static_cast<std::size_t>(width)), row1(static_cast<std::size_t>(width));
                    for (std::vector<uint32_t>* row : {&row0, &row1})
                        for (uint32_t& pixel : *row) {
                            // Of eight equal chances, one gives white, one black and one a
                            // translucent pixel, with the rest opaque colours. In the opaque runs
                            // the translucent share becomes opaque too, so the noise applies to
                            // the whole row.
                            const uint32_t kind = random() % 8;
                            pixel = kind == 0              ? 0xffffffffu
                                    : kind == 1            ? 0xff000000u
                                    : kind == 2 && !opaque ? premultiplied(random, 40)
                                                           : premultiplied(random, 255);
                        }
                    // Each call makes its own outputs, filled with the guard value, so columns
                    // left of the start and a luma row that isn't written can be compared too.
                    const auto convert = [&](const PixelKernels& kernels, int left) {
                        Rec709Samples samples(width);
                        const auto* bytes1 = reinterpret_cast<const uint8_t*>(oneRow ? row0.data() : row1.data());
                        const Rec709RowPair rows{reinterpret_cast<const uint8_t*>(row0.data()),
                                                 bytes1,
                                                 samples.luma0.data(),
                                                 oneRow ? samples.luma0.data() : samples.luma1.data(),
                                                 samples.cb.data(),
                                                 samples.cr.data(),
                                                 width,
                                                 dithered ? noise : nullptr};
                        // With one row, both inputs and both luma outputs are the same memory, so
                        // the kernel must cope with writing one row twice. The second luma vector
                        // then keeps its filler.
                        kernels.rec709Rows(rows, left, width);
                        return samples;
                    };
                    EXPECT_TRUE(convert(wide(), 0) == convert(plain(), 0));
                    // Only wider rows have columns left to convert from 16 on. The start is even,
                    // because two neighbouring columns share a chroma sample.
                    if (width > 16) {
                        EXPECT_TRUE(convert(wide(), 16) == convert(plain(), 16)) << "from column 16";
                    }
                }
}

TEST_P(PixelKernelsTest, TenBitRec709SamplesAreThePlainOnesAndOnOneRow) {
    for (const int width : kWidths)
        for (const bool oneRow : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << (oneRow ? ", one row" : ""));
            // Random words with white and black, which reach the samples' ends, and pure
            // primaries, which take chroma furthest from its middle.
            std::vector<uint16_t> row0(std::size_t(width) * 4), row1(row0.size());
            for (std::vector<uint16_t>* row : {&row0, &row1})
                for (std::size_t i = 0; i < row->size(); i += 4) {
                    const uint32_t kind = random() % 8;
                    // A pixel is four 16-bit words with alpha last. Black keeps its alpha full,
                    // while the random kind draws alpha like any other channel.
                    for (std::size_t channel = 0; channel < 4; ++channel)
                        (*row)[i + channel] = kind == 0   ? uint16_t(0xffff)
                                              : kind == 1 ? uint16_t(channel == 3 ? 0xffff : 0)
                                              : kind == 2
                                                  ? uint16_t(channel == random() % 3 || channel == 3 ? 0xffff : 0)
                                                  : uint16_t(random());
                }
            const auto convert = [&](const PixelKernels& kernels, int left) {
                Rec709SamplesOf<uint16_t> samples(width);
                const Rec709TenBitRowPair rows{row0.data(),
                                               oneRow ? row0.data() : row1.data(),
                                               samples.luma0.data(),
                                               oneRow ? samples.luma0.data() : samples.luma1.data(),
                                               samples.cb.data(),
                                               samples.cr.data(),
                                               width};
                kernels.rec709TenBitRows(rows, left, width);
                return samples;
            };
            EXPECT_TRUE(convert(wide(), 0) == convert(plain(), 0));
            // Column 10 is even, so chroma pairs stay whole, but it is no multiple of 4 or 8, and
            // the vector steps begin off their usual grid.
            if (width > 10) {
                EXPECT_TRUE(convert(wide(), 10) == convert(plain(), 10)) << "from column 10";
            }
        }
}

TEST_P(PixelKernelsTest, PatchDotsAreThePlainSumsWithinFloatRounding) {
    struct Size {
        std::int64_t w, h;
    };
    for (const Size size : {Size{1, 1}, Size{2, 3}, Size{3, 2}, Size{4, 4}, Size{5, 7}, Size{17, 9}, Size{40, 31}}) {
        SCOPED_TRACE(::testing::Message() << size.w << " x " << size.h);
        std::uniform_real_distribution<float> value(0, 1);
        std::vector<float> patch(std::size_t(size.w * size.h));
        for (float& v : patch)
            v = value(random);
        // An odd stride, as a frame of odd width gives.
        const std::int64_t stride = size.w + kPatchDotsBlock + 3;
        std::vector<float> frame(std::size_t(stride * size.h));
        for (float& v : frame)
            v = value(random);
        float expected[kPatchDotsBlock], actual[kPatchDotsBlock];
        plain().patchDots(patch.data(), size.w, size.h, frame.data(), stride, expected);
        wide().patchDots(patch.data(), size.w, size.h, frame.data(), stride, actual);
        // Each product is at most 1, so a sum of w·h of them is off by a few of its ulps.
        const float tolerance = 4e-7f * float(size.w * size.h);
        for (std::int64_t k = 0; k < kPatchDotsBlock; ++k)
            EXPECT_NEAR(actual[k], expected[k], tolerance) << "window " << k;
    }
}

TEST_P(PixelKernelsTest, ARunIsLaidOverLikePlainForEveryOpacity) {
    // Takes both ends of the opacity range and their neighbours 1 and 254, where a shortcut for
    // clear or opaque runs must not yet apply. At alpha 0 the laid pixel is zero in all its bytes.
    for (const int width : kWidths)
        for (const uint32_t alpha : {0u, 1u, 128u, 254u, 255u}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", alpha " << alpha);
            const uint32_t over = premultiplied(random, alpha);
            std::vector<uint32_t> under(static_cast<std::size_t>(width));
            for (uint32_t& pixel : under)
                pixel = premultiplied(random, uint32_t(random() % 256));
            GuardedRow expected(width), actual(width);
            // The kernel blends in place, so both rows start from the same background. Only the
            // pixels are copied over; the guards keep their value.
            std::copy(under.begin(), under.end(), expected.data());
            std::copy(under.begin(), under.end(), actual.data());
            plain().layRun(expected.data(), width, over);
            wide().layRun(actual.data(), width, over);
            EXPECT_EQ(actual.written(), expected.written());
            EXPECT_TRUE(actual.guardsKept());
        }
}

TEST_P(PixelKernelsTest, RingSpansAreThePlainOnes) {
    const std::vector<RingShade> rings = {{10.3f, 7.8f, 200, 100, 50, 0.8f},
                                          {3.2f, 0.0f, 255, 255, 255, 1.0f},
                                          {0.4f, 0.0f, 20, 30, 40, 0.2f},
                                          {150.7f, 149.1f, 90, 10, 120, 0.5f}};
    for (const RingShade& ring : rings)
        for (const float dy : {0.5f, 2.5f, -6.5f, 9.9f, 12.0f, 150.5f}) {
            SCOPED_TRACE(::testing::Message() << "ring " << ring.outer << ", dy " << dy);
            const float cx = 20.25f;
            const RingSpans expectedSpans = plain().ringSpans(ring, cx, dy);
            const RingSpans actualSpans = wide().ringSpans(ring, cx, dy);
            EXPECT_EQ(actualSpans.first, expectedSpans.first);
            EXPECT_EQ(actualSpans.last, expectedSpans.last);
        }
}

TEST_P(PixelKernelsTest, CoverageRowsAreThePlainOnesInPlaceToo) {
    for (const int width : kWidths) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        std::vector<uint8_t> top(static_cast<std::size_t>(width)), below(top.size());
        for (std::size_t i = 0; i < top.size(); ++i) {
            top[i] = uint8_t(random());
            below[i] = uint8_t(random());
        }
        for (const uint8_t factor : {uint8_t(0), uint8_t(1), uint8_t(128), uint8_t(255)}) {
            std::vector<uint8_t> expected(top.size()), actual(top.size());
            plain().scaleCoverageRow(top.data(), expected.data(), width, factor);
            wide().scaleCoverageRow(top.data(), actual.data(), width, factor);
            EXPECT_EQ(actual, expected) << "scaled by " << int(factor);
        }
        // Both copies start as the lower layer and are passed as input and output at once, so a
        // vector step must read its samples before it writes over them.
        std::vector<uint8_t> expected = below, actual = below;
        plain().coverageOverRow(top.data(), expected.data(), expected.data(), width);
        wide().coverageOverRow(top.data(), actual.data(), actual.data(), width);
        EXPECT_EQ(actual, expected);
    }
}

TEST_P(PixelKernelsTest, DitherAndGrainAreThePlainOnes) {
    constexpr int kPeriod = 64;
    std::vector<uint32_t> raise(kDitherPeriod), lower(kDitherPeriod);
    for (int i = 0; i < kDitherPeriod; ++i) {
        raise[std::size_t(i)] = uint32_t(random()) & 0x00010101u;
        lower[std::size_t(i)] = uint32_t(random()) & 0x00010101u & ~raise[std::size_t(i)];
    }
    const DitherNoise noise{raise.data(), lower.data()};
    // Grain of any bytes, so that both ends saturate.
    const std::vector<uint32_t> grainUp = randomPixels(random, kPeriod), grainDown = randomPixels(random, kPeriod);
    for (const int width : kWidths) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        std::vector<uint32_t> pixels(static_cast<std::size_t>(width));
        // A quarter of the pixels are translucent, with alpha from 0 to 254, and the others
        // opaque, so both kinds meet within one vector.
        for (uint32_t& pixel : pixels)
            pixel = random() % 4 == 0 ? premultiplied(random, uint32_t(random() % 255)) : premultiplied(random, 255);
        GuardedRow expected(width), actual(width);
        plain().ditherRow(pixels.data(), expected.data(), width, noise);
        wide().ditherRow(pixels.data(), actual.data(), width, noise);
        EXPECT_EQ(actual.written(), expected.written());
        EXPECT_TRUE(actual.guardsKept());

        // The pattern has 64 entries. From 60 only four remain, so a row of 5 pixels already has
        // to go round to the start; at 100 pixels this happens from any shift.
        for (const int shift : {0, 4, 60}) {
            GuardedRow grainedPlain(width), grainedWide(width);
            // Grain is added in place, unlike the dither above, so each version gets its own copy
            // of the pixels.
            std::copy(pixels.begin(), pixels.end(), grainedPlain.data());
            std::copy(pixels.begin(), pixels.end(), grainedWide.data());
            plain().grainRow(grainedPlain.data(), width, grainUp.data(), grainDown.data(), shift, kPeriod);
            wide().grainRow(grainedWide.data(), width, grainUp.data(), grainDown.data(), shift, kPeriod);
            EXPECT_EQ(grainedWide.written(), grainedPlain.written()) << "shifted by " << shift;
            EXPECT_TRUE(grainedWide.guardsKept());
        }
    }
}

// Each block where two rows differ is marked, wherever in it the difference lies and
// however short the last block; marks already set stay set.
TEST_P(PixelKernelsTest, ChangedBlocksAreThePlainOnes) {
    for (const int blockSamples : {16, 32})
        for (const int width : {1, 15, 16, 17, 31, 32, 33, 64, 100, 361, 1080}) {
            SCOPED_TRACE(::testing::Message() << "blocks of " << blockSamples << ", width " << width);
            std::vector<uint8_t> a(std::size_t(width) + 1), b;
            for (uint8_t& sample : a)
                sample = uint8_t(random());
            b = a;
            // A few samples changed, one of them the row's last, from one past the start
            // of each row as an odd stride leaves it.
            for (int i = 0; i < 3; ++i)
                b[1 + random() % std::size_t(width)] ^= 0x10;
            // Flips another bit than the random changes do. Two of those can hit one sample and
            // cancel out, but this one stays, so the last block surely differs.
            b[std::size_t(width)] ^= 0x01;
            // Rounds up so that a partial block counts: 100 samples in blocks of 16 make 7 blocks,
            // the last with 4 samples.
            const std::size_t blocks = std::size_t((width + blockSamples - 1) / blockSamples);
            // Some blocks already marked, each of a pair of 16 or alone, whose samples
            // differ or not.
            std::vector<uint8_t> expected(blocks);
            for (uint8_t& mark : expected)
                mark = uint8_t(random() % 3 == 0);
            // Marked beforehand whether or not its samples differ, so the final check shows that a
            // block found equal does not lose its mark.
            expected[0] = 1;
            std::vector<uint8_t> actual = expected;
            plain().markChangedBlocks(a.data() + 1, b.data() + 1, width, blockSamples, expected.data());
            wide().markChangedBlocks(a.data() + 1, b.data() + 1, width, blockSamples, actual.data());
            EXPECT_EQ(actual, expected);
            EXPECT_EQ(expected.back(), 1);
            EXPECT_EQ(expected[0], 1);
        }
}

TEST_P(PixelKernelsTest, GrayValuesAreThePlainFloats) {
    for (const int count : kWidths) {
        std::vector<uint8_t> levels(static_cast<std::size_t>(count));
        for (uint8_t& level : levels)
            level = uint8_t(random());
        // Makes sure the highest level occurs at each count, even when there is only one level.
        levels.front() = 255;
        std::vector<float> expected(levels.size()), actual(levels.size());
        plain().grayValues(levels.data(), expected.data(), levels.size());
        wide().grayValues(levels.data(), actual.data(), levels.size());
        // Exact equality is asked here, unlike for the patch sums, because each level is converted
        // by itself and no order of adding comes into it.
        EXPECT_EQ(actual, expected) << count << " levels";
    }
}

// Drops the first level, taken to be plain, which would only be compared with itself. The list
// must hold at least that one, as erasing from an empty vector is undefined. If nothing is left,
// no comparison is instantiated.
std::vector<PixelLevel> widerThanPlain() {
    std::vector<PixelLevel> levels = machinePixelLevels();
    levels.erase(levels.begin());
    return levels;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PixelKernelsTest, ::testing::ValuesIn(widerThanPlain()),
                         [](const ::testing::TestParamInfo<PixelLevel>& info) {
                             // The level's name becomes part of the test's name, so it must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(pixelLevelName(info.param));
                         });

// A narrower level can be forced, and none wider than the processor runs.
TEST(PixelLevel, UseForcesANarrowerLevelAndNoneBeyondTheProcessor) {
    const PixelLevel machine = machinePixelLevel();
    EXPECT_EQ(usePixelLevel(PixelLevel::plain), PixelLevel::plain);
    EXPECT_EQ(pixelKernels().level, PixelLevel::plain);
    // Compares the kernel itself besides the label, so a table that changed its level but kept the
    // old functions would fail.
    EXPECT_EQ(pixelKernels().mixRows, pixelKernelsAt(PixelLevel::plain).mixRows);
    // Asking for more than the machine has gives the machine's own level. It also puts the widest
    // level back for tests that run later in this process.
    EXPECT_EQ(usePixelLevel(PixelLevel::avx2), machine);
    EXPECT_EQ(pixelKernels().level, machine);
    EXPECT_EQ(pixelLevelNamed("sse2"), PixelLevel::sse2);
    EXPECT_EQ(pixelLevelNamed("avx512"), std::nullopt);
}

// The environment names the level a process starts at; a name it does not know leaves
// the processor's widest.
TEST(PixelLevelDeathTest, TheEnvironmentChoosesTheStartingLevel) {
    // In this style the child process starts the test program afresh, so no earlier test has
    // picked a level in it. A plain fork would inherit the parent's choice.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto startsAt = [](const char* asked) {
        // Has to happen before the child's first call for the kernels, since the variable names
        // the starting level. The last argument replaces a value the test run may already have.
        setenv("MIROVAN_PIXEL_LEVEL", asked, 1);
        // The exit code carries the level back to the parent, which sees nothing else of the
        // child's state.
        std::exit(int(pixelKernels().level));
    };
    EXPECT_EXIT(startsAt("plain"), ::testing::ExitedWithCode(int(PixelLevel::plain)), "");
    EXPECT_EXIT(startsAt("sse2"), ::testing::ExitedWithCode(int(PixelLevel::sse2)), "");
    EXPECT_EXIT(startsAt("fastest"), ::testing::ExitedWithCode(int(machinePixelLevel())), "");
}

}  // namespace
}  // namespace mirovan
