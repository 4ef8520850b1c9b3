// Each pixel kernel at each level the processor runs (the argument: 0 plain, 1 SSE2,
// 2 AVX2), on the sizes the program gives it, so that a wide level is kept only where it
// beats the plain one measured in the same run. Run it pinned to two cores:
//   taskset -c 0,1 build/test/bench/pixel_kernels_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/pixels/PixelKernels.h"

namespace {

using namespace mirovan;

std::vector<uint32_t> randomPixels(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(count));
    for (uint32_t& pixel : pixels)
        pixel = uint32_t(random()) | 0xff000000u;
    return pixels;
}

// The kernels of the benchmark's level, or none when the processor does not run it.
const PixelKernels* kernelsOf(benchmark::State& state) {
    const auto level = static_cast<PixelLevel>(state.range(0));
    if (level > machinePixelLevel()) {
        state.SkipWithError("the processor does not run this level");
        return nullptr;
    }
    state.SetLabel(std::string(pixelLevelName(level)));
    return &pixelKernelsAt(level);
}

void levels(benchmark::internal::Benchmark* benchmark) { benchmark->DenseRange(0, 2)->ArgName("level"); }

// A 1080-pixel row of a phone frame mixed between two source rows, as an enlargement does.
void MixRows(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    const std::vector<uint32_t> from = randomPixels(1080, 1), to = randomPixels(1080, 2);
    std::vector<uint32_t> out(1080);
    for (auto _ : state) {
        kernels->mixRows(from.data(), to.data(), out.data(), 1080, 100);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixRows)->Apply(levels);

// A line widened from 720 to 1080 pixels, and one shrunk from 1440 to 1080.
void MixColumns(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    const int source = int(state.range(1));
    const std::vector<uint32_t> line = randomPixels(source, 3);
    const BilinearTaps taps = bilinearTaps(0, 1080, 1080, source);
    const ColumnMixer mixer(taps, source);
    std::vector<uint32_t> out(1080);
    for (auto _ : state) {
        kernels->mixColumns(mixer, line.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixColumns)->ArgsProduct({{0, 1, 2}, {720, 1440}})->ArgNames({"level", "source"});

// A 1440 × 3120 phone frame halved, each pair of rows fetching the next.
void HalveRows(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    constexpr int kWidth = 1440, kHeight = 3120;
    const std::vector<uint32_t> picture = randomPixels(kWidth * kHeight, 4);
    std::vector<uint32_t> out(kWidth / 2);
    for (auto _ : state) {
        for (int y = 0; y + 1 < kHeight; y += 2) {
            const uint32_t* upper = picture.data() + std::size_t(y) * kWidth;
            const int next = y + 3 < kHeight ? y + 2 : y;
            kernels->halveRows(
                upper, upper + kWidth, out.data(), kWidth / 2,
                {picture.data() + std::size_t(next) * kWidth, picture.data() + std::size_t(next + 1) * kWidth});
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(HalveRows)->Apply(levels)->Unit(benchmark::kMicrosecond);

// The blocks where two 1080 × 2340 luma planes of a phone's screen differ, band by band of
// 16 rows as a picture's changes are found: the one like the other but for a few samples
// (a screen mostly stands still; argument 0), or different all over (a scrolled page;
// argument 1), from memory: the planes are larger than the caches, as the recording's
// pictures are.
void MarkChangedBlocks(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    constexpr int kWidth = 1080, kHeight = 2340, kBandRows = 16;
    std::mt19937 random(5);
    std::vector<uint8_t> before(std::size_t(kWidth) * kHeight);
    for (uint8_t& sample : before)
        sample = uint8_t(random());
    std::vector<uint8_t> now = before;
    if (state.range(1) == 0) {
        for (int i = 0; i < 200; ++i)
            now[random() % now.size()] ^= 1;
    } else {
        for (uint8_t& sample : now)
            sample ^= 1;
    }
    std::vector<uint8_t> marks(kWidth / 32 + 1);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            if (y % kBandRows == 0)
                std::fill(marks.begin(), marks.end(), 0);
            kernels->markChangedBlocks(now.data() + std::size_t(y) * kWidth, before.data() + std::size_t(y) * kWidth,
                                       kWidth, 32, marks.data());
        }
        benchmark::DoNotOptimize(marks.data());
    }
}
BENCHMARK(MarkChangedBlocks)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"level", "changed"})
    ->Unit(benchmark::kMicrosecond);

// The gray of a 1080 × 2400 phone screen: flat runs of a few colours with text-like
// changes (argument 1), or noise, as a photo (argument 0).
void SrgbGrayRow(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    constexpr int kWidth = 1080, kHeight = 2400;
    std::vector<uint32_t> screen = randomPixels(kWidth * kHeight, 5);
    if (state.range(1) == 1) {
        std::mt19937 random(6);
        for (std::size_t i = 0; i < screen.size(); ++i)
            screen[i] = random() % 64 == 0 ? screen[i] : 0xfff2f2f7u;
    }
    std::vector<uint8_t> levels(kWidth);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            benchmark::DoNotOptimize(
                kernels->srgbGrayRow(screen.data() + std::size_t(y) * kWidth, kWidth, levels.data()));
    }
}
BENCHMARK(SrgbGrayRow)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"level", "flat"})->Unit(benchmark::kMicrosecond);

// A 1920 × 1080 export frame converted to Rec. 709 4:2:0, dithered as it is read.
void Rec709Rows(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    constexpr int kWidth = 1920, kHeight = 1080;
    const std::vector<uint32_t> picture = randomPixels(kWidth * kHeight, 7);
    std::vector<uint32_t> raise(kDitherPeriod, 0x00010001u), lower(kDitherPeriod, 0x00000100u);
    const DitherNoise noise[2] = {{raise.data(), lower.data()}, {lower.data(), raise.data()}};
    std::vector<uint8_t> luma(std::size_t(kWidth) * kHeight), cb(std::size_t(kWidth / 2) * kHeight / 2), cr(cb);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; y += 2) {
            const auto* row0 = reinterpret_cast<const uint8_t*>(picture.data() + std::size_t(y) * kWidth);
            const Rec709RowPair rows{row0,
                                     row0 + 4 * kWidth,
                                     luma.data() + std::size_t(y) * kWidth,
                                     luma.data() + std::size_t(y + 1) * kWidth,
                                     cb.data() + std::size_t(y / 2) * (kWidth / 2),
                                     cr.data() + std::size_t(y / 2) * (kWidth / 2),
                                     kWidth,
                                     noise};
            kernels->rec709Rows(rows, 0, kWidth);
        }
        benchmark::DoNotOptimize(luma.data());
    }
}
BENCHMARK(Rec709Rows)->Apply(levels)->Unit(benchmark::kMicrosecond);

// A 1080 × 1920 frame of an HEVC export, 16-bit RGBA, converted to 10-bit Rec. 709 4:2:0.
void Rec709TenBitRows(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    constexpr int kWidth = 1080, kHeight = 1920;
    // Each 32-bit value is two 16-bit words of a pixel.
    const std::vector<uint32_t> words = randomPixels(kWidth * kHeight * 2, 8);
    const auto* picture = reinterpret_cast<const uint16_t*>(words.data());
    std::vector<uint16_t> luma(std::size_t(kWidth) * kHeight), cb(std::size_t(kWidth / 2) * kHeight / 2), cr(cb);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; y += 2) {
            const uint16_t* row0 = picture + std::size_t(y) * kWidth * 4;
            const Rec709TenBitRowPair rows{row0,
                                           row0 + std::size_t(kWidth) * 4,
                                           luma.data() + std::size_t(y) * kWidth,
                                           luma.data() + std::size_t(y + 1) * kWidth,
                                           cb.data() + std::size_t(y / 2) * (kWidth / 2),
                                           cr.data() + std::size_t(y / 2) * (kWidth / 2),
                                           kWidth};
            kernels->rec709TenBitRows(rows, 0, kWidth);
        }
        benchmark::DoNotOptimize(luma.data());
    }
}
BENCHMARK(Rec709TenBitRows)->Apply(levels)->Unit(benchmark::kMicrosecond);

// The dot products of a 54 × 39 patch, a card on a 180-pixel gray frame, with 24 windows.
void PatchDots(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    constexpr std::int64_t kW = 54, kH = 39, kStride = 180 + kPatchDotsBlock;
    std::mt19937 random(8);
    std::uniform_real_distribution<float> value(0, 1);
    std::vector<float> patch(kW * kH), frame(kStride * kH);
    for (float& v : patch)
        v = value(random);
    for (float& v : frame)
        v = value(random);
    float dots[kPatchDotsBlock];
    for (auto _ : state) {
        kernels->patchDots(patch.data(), kW, kH, frame.data(), kStride, dots);
        benchmark::DoNotOptimize(dots);
    }
}
BENCHMARK(PatchDots)->Apply(levels);

// A ring's solid run of 300 pixels laid over a row, as the welcome art's rings are.
void LayRun(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    std::vector<uint32_t> row = randomPixels(300, 9);
    for (auto _ : state) {
        kernels->layRun(row.data(), 300, 0x40302010u);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(LayRun)->Apply(levels);

// The spans of a ring's rows worked out.
void RingSpans(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    const RingShade ring{180.4f, 171.2f, 120, 90, 60, 0.6f};
    float dy = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernels->ringSpans(ring, 200.5f, dy));
        dy = dy > 170 ? 0.5f : dy + 1;
    }
}
BENCHMARK(RingSpans)->Apply(levels);

// A phone's shadow coverage (1200 pixels a row) scaled, then laid over another.
void CoverageRows(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    std::vector<uint8_t> top(1200), below(1200);
    for (std::size_t i = 0; i < top.size(); ++i) {
        top[i] = uint8_t(i * 7);
        below[i] = uint8_t(i * 13);
    }
    for (auto _ : state) {
        kernels->scaleCoverageRow(top.data(), top.data(), 1200, 200);
        kernels->coverageOverRow(top.data(), below.data(), below.data(), 1200);
        benchmark::DoNotOptimize(below.data());
    }
}
BENCHMARK(CoverageRows)->Apply(levels);

// A 1920-pixel export row dithered, and the same row of a motion background grained.
void NoiseRows(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    std::vector<uint32_t> row = randomPixels(1920, 11);
    const std::vector<uint32_t> raise(kDitherPeriod, 0x00010001u), lower(kDitherPeriod, 0x00000100u);
    const DitherNoise noise{raise.data(), lower.data()};
    for (auto _ : state) {
        kernels->ditherRow(row.data(), row.data(), 1920, noise);
        kernels->grainRow(row.data(), 1920, raise.data(), lower.data(), 8, kDitherPeriod);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(NoiseRows)->Apply(levels);

// The gray levels of a 180 × 390 analysis frame turned into values.
void GrayValues(benchmark::State& state) {
    const PixelKernels* kernels = kernelsOf(state);
    if (!kernels)
        return;
    std::vector<uint8_t> levels(180 * 390);
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = uint8_t(i * 31);
    std::vector<float> values(levels.size());
    for (auto _ : state) {
        kernels->grayValues(levels.data(), values.data(), levels.size());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(GrayValues)->Apply(levels);

}  // namespace

BENCHMARK_MAIN();
