#include "model/mask/PatchRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirovan {

namespace {

// Pixels of the patch compared to measure a place between pixels, and to find the whole
// pixel near which it lies.
constexpr double kMostSamples = 16384;
constexpr std::size_t kMostSearchSamples = 2048;
constexpr double kRefinementFlat = 1e-6;
// Far beyond any frame: keeps the conversions to pixels in range.
constexpr double kRefinementFar = 1e7;

// Pixels of the patch, each by its offset from the patch's corner in the frames' rows,
// with their levels made zero-mean and of unit length.
struct Samples {
    std::vector<std::ptrdiff_t> offsets;
    std::vector<double> values;
};

std::optional<Samples> normalised(Samples samples) {
    if (samples.values.size() < 2)
        return std::nullopt;
    double sum = 0;
    for (const double v : samples.values)
        sum += v;
    const double mean = sum / double(samples.values.size());
    double squares = 0;
    for (double& v : samples.values) {
        v -= mean;
        squares += v * v;
    }
    if (squares < kRefinementFlat)
        return std::nullopt;
    const double length = std::sqrt(squares);
    for (double& v : samples.values)
        v /= length;
    return samples;
}

struct Template {
    Samples all;  // for the place between pixels
    Samples search;  // a share of them, for the whole pixel
    std::int64_t x = 0, y = 0, w = 0, h = 0;
};

std::optional<std::int64_t> pixel(double value) {
    if (!std::isfinite(value) || std::abs(value) > kRefinementFar)
        return std::nullopt;
    return std::int64_t(std::lround(value));
}

std::optional<Template> sampledTemplate(const GrayLevels& a, const Rect& inA) {
    const auto x = pixel(inA.minX() * a.width), y = pixel(inA.minY() * a.height);
    const auto w = pixel(inA.width() * a.width), h = pixel(inA.height() * a.height);
    if (!x || !y || !w || !h || *w < 2 || *h < 2 || *x < 0 || *y < 0 || *x + *w > a.width || *y + *h > a.height)
        return std::nullopt;
    const std::int64_t step =
        std::max<std::int64_t>(1, std::int64_t(std::ceil(std::sqrt(double(*w * *h) / kMostSamples))));
    // One pixel from each step × step block, at a place that varies from block to block:
    // on an even grid, content of blocks as wide as the step would score a move of one
    // pixel the same as none.
    Samples raw;
    std::uint32_t seed = 1;
    for (std::int64_t blockRow = 0; blockRow < *h; blockRow += step)
        for (std::int64_t blockColumn = 0; blockColumn < *w; blockColumn += step) {
            seed = seed * 1664525u + 1013904223u;
            const std::int64_t row = std::min(*h - 1, blockRow + std::int64_t(seed >> 16) % step);
            const std::int64_t column = std::min(*w - 1, blockColumn + std::int64_t(seed >> 8 & 0xff) % step);
            raw.offsets.push_back(std::ptrdiff_t(row * a.width + column));
            raw.values.push_back(a.levels[std::size_t((*y + row) * a.width + *x + column)]);
        }
    Samples share;
    const std::size_t every = (raw.values.size() + kMostSearchSamples - 1) / kMostSearchSamples;
    for (std::size_t i = 0; i < raw.values.size(); i += every) {
        share.offsets.push_back(raw.offsets[i]);
        share.values.push_back(raw.values[i]);
    }
    auto all = normalised(std::move(raw));
    auto search = normalised(std::move(share));
    if (!all || !search)
        return std::nullopt;
    return Template{std::move(*all), std::move(*search), *x, *y, *w, *h};
}

// The correlation of the samples with B's window whose corner is at `corner`.
double scoreAt(const Samples& samples, const GrayLevels& b, std::ptrdiff_t corner) {
    const uint8_t* base = b.levels.data() + corner;
    double dot = 0, sum = 0, squares = 0;
    for (std::size_t i = 0; i < samples.offsets.size(); ++i) {
        const double v = base[samples.offsets[i]];
        dot += samples.values[i] * v;
        sum += v;
        squares += v * v;
    }
    const double variance = squares - sum * sum / double(samples.offsets.size());
    return variance > kRefinementFlat ? dot / std::sqrt(variance) : 0;
}

// The peak's place between the whole pixels either side of it, from the parabola through
// their three scores; 0 when a side is missing or the scores make no peak.
double betweenPixels(double before, double at, double after) {
    const double curve = before - 2 * at + after;
    if (!std::isfinite(before) || !std::isfinite(after) || curve >= 0)
        return 0;
    return std::clamp((before - after) / (2 * curve), -0.5, 0.5);
}

}  // namespace

std::optional<PatchMatch> refinePatchMatch(const GrayLevels& a, const GrayLevels& b, const Rect& inA, const Rect& near,
                                           int radius) {
    if (a.width != b.width || a.height != b.height || a.levels.size() < std::size_t(a.width) * std::size_t(a.height) ||
        b.levels.size() < a.levels.size() || radius < 0)
        return std::nullopt;
    const std::optional<Template> t = sampledTemplate(a, inA);
    const auto cx = pixel(near.minX() * b.width), cy = pixel(near.minY() * b.height);
    if (!t || !cx || !cy)
        return std::nullopt;
    const auto fits = [&](std::int64_t x, std::int64_t y) {
        return x >= 0 && y >= 0 && x + t->w <= b.width && y + t->h <= b.height;
    };
    const auto score = [&](const Samples& samples, std::int64_t x, std::int64_t y) {
        return fits(x, y) ? scoreAt(samples, b, std::ptrdiff_t(y * b.width + x)) : double(NAN);
    };
    // The whole pixel, found with a share of the samples; a higher score wins, an equal
    // one only nearer the expected place.
    std::optional<std::pair<std::int64_t, std::int64_t>> best;
    double bestScore = 0;
    for (std::int64_t dy = -radius; dy <= radius; ++dy)
        for (std::int64_t dx = -radius; dx <= radius; ++dx) {
            const double s = score(t->search, *cx + dx, *cy + dy);
            if (std::isnan(s))
                continue;
            if (!best || s > bestScore ||
                (s == bestScore &&
                 std::abs(dx) + std::abs(dy) < std::abs(best->first - *cx) + std::abs(best->second - *cy))) {
                best = std::pair{*cx + dx, *cy + dy};
                bestScore = s;
            }
        }
    if (!best)
        return std::nullopt;
    // Then with every sample: the best of its neighbours, until the middle one is best.
    // The share can be misled by content as regular as its spacing (cells of 8 px put its
    // best some 5 px off on a grainy frame), so the climb may cross the whole square
    // searched; stopped short of the peak, the parabola would measure a slope.
    const int mostSettlingSteps = 2 * radius + 1;
    auto [x, y] = *best;
    double around[3][3];
    for (int step = 0;; ++step) {
        std::pair<int, int> top{1, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                around[j][i] = score(t->all, x + i - 1, y + j - 1);
                if (around[j][i] > around[top.second][top.first])
                    top = {i, j};
            }
        if (top == std::pair{1, 1} || step == mostSettlingSteps)
            break;
        x += top.first - 1;
        y += top.second - 1;
    }
    const double peak = around[1][1];
    const double px = double(x) + betweenPixels(around[1][0], peak, around[1][2]);
    const double py = double(y) + betweenPixels(around[0][1], peak, around[2][1]);
    // Moved from where the template was cut, which is `inA`'s corner rounded to pixels.
    const Rect found{{inA.minX() + (px - double(t->x)) / b.width, inA.minY() + (py - double(t->y)) / b.height},
                     inA.size};
    return PatchMatch{found, float(peak)};
}

}  // namespace mirovan
