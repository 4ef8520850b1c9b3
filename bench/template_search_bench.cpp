// Template search between two 180-px gray frames against its peer on the same window:
// OpenCV's normalised correlation coefficient (matchTemplate) and its best place; and the
// measurement of a match on full-size levels. Run it
// on two cores with the machine's load noted:
//   uptime; taskset -c 0,1 build/release/bench/template_search_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "model/mask/PatchMatching.h"
#include "model/mask/PatchRefinement.h"

namespace {

using mirovan::GrayFrame;
using mirovan::Rect;

constexpr int kWidth = 180, kHeight = 390;

// A phone screen's texture: random cells 4 px wide, scrolled by `scroll` rows.
GrayFrame screen(int scroll) {
    GrayFrame frame{kWidth, kHeight, std::vector<float>(std::size_t(kWidth * kHeight))};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t cell = std::uint32_t((y + scroll) / 4 * 1000 + x / 4) * 2654435761u;
            frame.pixels[std::size_t(y * kWidth + x)] = float(cell >> 24) / 255.0f;
        }
    return frame;
}

// A card of 0.3 × 0.1 of the screen, as a mask over it would be.
const Rect kCard{{0.3, 0.5}, {0.3, 0.1}};

struct Window {
    int x0, y0, x1, y1;  // the part of B any window of the search covers
};

// The same window the search covers: the patch grown by its radii, clipped to the frame.
Window searchWindow(double reach) {
    const int x = int(std::lround(kCard.minX() * kWidth)), y = int(std::lround(kCard.minY() * kHeight));
    const int w = int(std::lround(kCard.width() * kWidth)), h = int(std::lround(kCard.height() * kHeight));
    const int ry = std::max(6, int(kCard.height() * kHeight * reach));
    const int rx = std::max(4, int(kCard.width() * kWidth * 0.2));
    return {std::max(0, x - rx), std::max(0, y - ry), std::min(kWidth, x + w + rx), std::min(kHeight, y + h + ry)};
}

void findPatchMatchAt(benchmark::State& state, double reach) {
    const GrayFrame a = screen(0), b = screen(9);
    for (auto _ : state)
        benchmark::DoNotOptimize(mirovan::findPatchMatch(a, b, kCard, reach));
}

void matchTemplatePeer(benchmark::State& state, double reach) {
    cv::setNumThreads(1);
    GrayFrame a = screen(0), b = screen(9);
    const cv::Mat frameA(kHeight, kWidth, CV_32F, a.pixels.data()), frameB(kHeight, kWidth, CV_32F, b.pixels.data());
    const cv::Mat patch = frameA(cv::Rect(int(std::lround(kCard.minX() * kWidth)), int(std::lround(kCard.minY() * kHeight)),
                                          int(std::lround(kCard.width() * kWidth)),
                                          int(std::lround(kCard.height() * kHeight))));
    const Window window = searchWindow(reach);
    const cv::Mat searched = frameB(cv::Rect(window.x0, window.y0, window.x1 - window.x0, window.y1 - window.y0));
    cv::Mat scores;
    for (auto _ : state) {
        cv::matchTemplate(searched, patch, scores, cv::TM_CCOEFF_NORMED);
        double best = 0;
        cv::Point at;
        cv::minMaxLoc(scores, nullptr, &best, nullptr, &at);
        benchmark::DoNotOptimize(best);
        benchmark::DoNotOptimize(at);
    }
}

// The same card measured on 720 × 1560 full-size levels, 9 px from where it is, as each
// accepted match is measured again against the first frame.
void refinePatchMatchAtFullSize(benchmark::State& state) {
    constexpr int width = 4 * kWidth, height = 4 * kHeight;
    const auto levels = [](int scroll) {
        mirovan::GrayLevels gray{width, height, std::vector<uint8_t>(std::size_t(width * height))};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                gray.levels[std::size_t(y * width + x)] =
                    uint8_t((std::uint32_t((y + scroll) / 16 * 1000 + x / 16) * 2654435761u) >> 24);
        return gray;
    };
    const mirovan::GrayLevels a = levels(0), b = levels(9);
    const Rect near{{kCard.minX(), kCard.minY() - 4.0 / height}, kCard.size};
    for (auto _ : state)
        benchmark::DoNotOptimize(mirovan::refinePatchMatch(a, b, kCard, near, 6));
}
BENCHMARK(refinePatchMatchAtFullSize)->Unit(benchmark::kMicrosecond);

// The narrow search every frame runs (±1.5 card heights).
BENCHMARK_CAPTURE(findPatchMatchAt, narrow, 1.5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(matchTemplatePeer, narrow, 1.5)->Unit(benchmark::kMicrosecond);
// The whole-height search after a jump.
BENCHMARK_CAPTURE(findPatchMatchAt, wholeHeight, 1 / kCard.height())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(matchTemplatePeer, wholeHeight, 1 / kCard.height())->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
