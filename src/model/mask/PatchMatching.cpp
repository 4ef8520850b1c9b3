#include "model/mask/PatchMatching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

namespace {

constexpr double kMatchingFlat = 0.000001;
// Far beyond any frame: bounds products before they become integers.
constexpr double kMatchingFar = 1e9;

// Each level's value, looked up rather than divided: the same values at a fraction of the cost.
constexpr std::array<float, 256> kValueOfLevel = [] {
    std::array<float, 256> values{};
    for (std::size_t level = 0; level < values.size(); ++level)
        values[level] = float(level) / 255.0f;
    return values;
}();

// A frame's pixels as values in 0…1: a gray frame's own, or gray levels each turned into
// level / 255 as a row is copied, so that a search turns only the rows it reads.
class FramePixels {
public:
    FramePixels(const GrayFrame& frame)
        : width(frame.width), height(frame.height), m_values(frame.pixels.data()), m_count(frame.pixels.size()) {}
    FramePixels(const GrayLevels& gray)
        : width(gray.width), height(gray.height), m_levels(gray.levels.data()), m_count(gray.levels.size()) {}

    bool holdsItsPixels() const {
        return width > 0 && height > 0 && m_count >= std::size_t(width) * std::size_t(height);
    }

    // The `count` values of row y from column x on.
    void copyRow(std::int64_t y, std::int64_t x, std::int64_t count, float* into) const {
        const std::int64_t first = y * width + x;
        if (m_values) {
            std::copy_n(m_values + first, count, into);
            return;
        }
        const uint8_t* levels = m_levels + first;
        for (std::int64_t i = 0; i < count; ++i)
            into[i] = kValueOfLevel[levels[i]];
    }

    const std::int64_t width;
    const std::int64_t height;

private:
    const float* m_values = nullptr;
    const uint8_t* m_levels = nullptr;
    std::size_t m_count;
};

// The nearest whole pixel, halves away from zero; none for values no frame reaches.
std::optional<std::int64_t> nearestPixel(double value) {
    if (!std::isfinite(value) || std::abs(value) > kMatchingFar)
        return std::nullopt;
    return std::int64_t(std::round(value));
}

struct Patch {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
    std::vector<float> values;
    double sum = 0;
    double variance = 0;
};

// The block of `frame` under `rect`, copied once; none when under 2 × 2 px or outside.
std::optional<Patch> cutPatch(const FramePixels& frame, const Rect& rect) {
    if (!frame.holdsItsPixels())
        return std::nullopt;
    const auto x = nearestPixel(rect.minX() * frame.width);
    const auto y = nearestPixel(rect.minY() * frame.height);
    const auto w = nearestPixel(rect.width() * frame.width);
    const auto h = nearestPixel(rect.height() * frame.height);
    if (!x || !y || !w || !h || *w < 2 || *h < 2 || *x < 0 || *y < 0 || *x + *w > frame.width ||
        *y + *h > frame.height)
        return std::nullopt;
    Patch patch{*x, *y, *w, *h, {}, 0, 0};
    patch.values.resize(std::size_t(*w * *h));
    double squares = 0;
    for (std::int64_t row = 0; row < *h; ++row) {
        float* values = patch.values.data() + row * *w;
        frame.copyRow(*y + row, *x, *w, values);
        for (std::int64_t column = 0; column < *w; ++column) {
            patch.sum += values[column];
            squares += double(values[column]) * values[column];
        }
    }
    patch.variance = squares - patch.sum * patch.sum / double(*w * *h);
    return patch;
}

struct Best {
    float score = -1;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// One patch searched in one frame around an origin there, over the offsets a search may
// visit. The part of the frame those windows cover is copied once (with room for a
// block's overrun) and summed into prefix sums, so a window's own sums cost four reads.
class PatchSearch {
public:
    PatchSearch(const Patch& patch, const FramePixels& frame, std::int64_t originX, std::int64_t originY,
                std::int64_t reachX, std::int64_t reachY)
        : m_patch(patch),
          m_dxMin(std::max(-reachX, -originX)),
          m_dxMax(std::min(reachX, frame.width - patch.w - originX)),
          m_dyMin(std::max(-reachY, -originY)),
          m_dyMax(std::min(reachY, frame.height - patch.h - originY)) {
        if (m_dxMin > m_dxMax || m_dyMin > m_dyMax)
            return;
        const std::int64_t x0 = originX + m_dxMin, y0 = originY + m_dyMin;
        const std::int64_t width = m_dxMax - m_dxMin + patch.w, height = m_dyMax - m_dyMin + patch.h;
        m_stride = width + kPatchDotsBlock;
        m_copy.assign(std::size_t(m_stride * height), 0.0f);
        m_sum.assign(std::size_t((width + 1) * (height + 1)), 0.0);
        m_squares.assign(m_sum.size(), 0.0);
        for (std::int64_t y = 0; y < height; ++y) {
            float* row = m_copy.data() + y * m_stride;
            frame.copyRow(y0 + y, x0, width, row);
            double sum = 0, squares = 0;
            for (std::int64_t x = 0; x < width; ++x) {
                sum += row[x];
                squares += double(row[x]) * row[x];
                const std::size_t at = std::size_t((y + 1) * (width + 1) + x + 1);
                m_sum[at] = m_sum[at - std::size_t(width + 1)] + sum;
                m_squares[at] = m_squares[at - std::size_t(width + 1)] + squares;
            }
        }
    }

    // Visits offsets dy (outer) and dx (inner) in ascending steps, skipping windows that
    // leave the frame; a higher score wins, an equal one only nearer the patch's own place.
    void visit(std::int64_t dyFrom, std::int64_t dyTo, std::int64_t dxFrom, std::int64_t dxTo, std::int64_t step,
               Best& best) const {
        const std::int64_t dyFirst = firstOnGrid(dyFrom, m_dyMin, step), dyLast = std::min(dyTo, m_dyMax);
        const std::int64_t dxFirst = firstOnGrid(dxFrom, m_dxMin, step), dxLast = std::min(dxTo, m_dxMax);
        float dots[kPatchDotsBlock];
        const PatchDotsKernel patchDots = pixelKernels().patchDots;
        for (std::int64_t dy = dyFirst; dy <= dyLast; dy += step)
            for (std::int64_t block = dxFirst; block <= dxLast; block += kPatchDotsBlock) {
                patchDots(m_patch.values.data(), m_patch.w, m_patch.h,
                          m_copy.data() + (dy - m_dyMin) * m_stride + (block - m_dxMin), m_stride, dots);
                for (std::int64_t dx = block; dx < block + kPatchDotsBlock && dx <= dxLast; dx += step) {
                    const float score = windowScore(dots[dx - block], dx, dy);
                    const std::int64_t distance = std::abs(dx) + std::abs(dy);
                    if (score > best.score ||
                        (score == best.score && distance < std::abs(best.dx) + std::abs(best.dy)))
                        best = {score, dx, dy};
                }
            }
    }

private:
    // The first offset of from, from + step, … that is at least `lowest`.
    static std::int64_t firstOnGrid(std::int64_t from, std::int64_t lowest, std::int64_t step) {
        return lowest <= from ? from : from + (lowest - from + step - 1) / step * step;
    }

    // Normalised cross-correlation of the patch with the window at offset (dx, dy).
    float windowScore(double dot, std::int64_t dx, std::int64_t dy) const {
        const std::int64_t width = m_dxMax - m_dxMin + m_patch.w + 1;
        const std::int64_t x = dx - m_dxMin, y = dy - m_dyMin;
        const auto at = [&](std::int64_t column, std::int64_t row) { return std::size_t(row * width + column); };
        const std::size_t a = at(x, y), b = at(x + m_patch.w, y), c = at(x, y + m_patch.h);
        const std::size_t d = at(x + m_patch.w, y + m_patch.h);
        const double sum = m_sum[d] - m_sum[b] - m_sum[c] + m_sum[a];
        const double squares = m_squares[d] - m_squares[b] - m_squares[c] + m_squares[a];
        const double n = double(m_patch.w * m_patch.h);
        const double variance = squares - sum * sum / n;
        if (m_patch.variance > kMatchingFlat && variance > kMatchingFlat)
            return float((dot - sum * m_patch.sum / n) / std::sqrt(variance * m_patch.variance));
        return m_patch.variance <= kMatchingFlat && variance <= kMatchingFlat ? 1.0f : 0.0f;
    }

    const Patch& m_patch;
    std::int64_t m_dxMin, m_dxMax, m_dyMin, m_dyMax;
    std::int64_t m_stride = 0;
    std::vector<float> m_copy;
    std::vector<double> m_sum, m_squares;
};

float similarity(const FramePixels& a, const FramePixels& b, const Rect& inA, const Rect& inB) {
    const std::optional<Patch> patch = cutPatch(a, inA);
    if (!patch || !b.holdsItsPixels())
        return 0;
    const auto x = nearestPixel(inB.minX() * b.width);
    const auto y = nearestPixel(inB.minY() * b.height);
    if (!x || !y)
        return 0;
    Best best;
    PatchSearch(*patch, b, *x, *y, 2, 2).visit(-2, 2, -2, 2, 1, best);
    return best.score;
}

PatchMatch patchMatch(const FramePixels& a, const FramePixels& b, const Rect& rect, double reach) {
    const std::optional<Patch> patch = cutPatch(a, rect);
    if (!patch || !b.holdsItsPixels())
        return {rect, 0};
    // Truncated toward zero, as the reach is a count of rows.
    auto radius = [](double extent, std::int64_t least) {
        const double bounded = std::isnan(extent) ? 0 : std::min(extent, kMatchingFar);
        return std::max(least, std::int64_t(bounded));
    };
    const std::int64_t ry = radius(rect.height() * a.height * reach, 6);
    const std::int64_t rx = radius(rect.width() * a.width * 0.2, 4);
    const std::int64_t step = reach > 1.5 ? 2 : 1;
    // The refinement looks up to 2 px beyond the coarse offsets.
    const PatchSearch search(*patch, b, patch->x, patch->y, rx + 2, std::min(ry, std::int64_t(b.height)) + 2);
    Best best;
    search.visit(-ry, ry, -rx, rx, step, best);
    if (step == 2) {
        const Best coarse = best;
        best = Best{};
        search.visit(coarse.dy - 2, coarse.dy + 2, coarse.dx - 2, coarse.dx + 2, 1, best);
    }
    return {Rect{{rect.minX() + double(best.dx) / a.width, rect.minY() + double(best.dy) / a.height}, rect.size},
            best.score};
}

}  // namespace

float patchSimilarity(const GrayFrame& a, const GrayFrame& b, const Rect& inA, const Rect& inB) {
    return similarity(a, b, inA, inB);
}

float patchSimilarity(const GrayLevels& a, const GrayLevels& b, const Rect& inA, const Rect& inB) {
    return similarity(a, b, inA, inB);
}

PatchMatch findPatchMatch(const GrayFrame& a, const GrayFrame& b, const Rect& rect, double reach) {
    return patchMatch(a, b, rect, reach);
}

PatchMatch findPatchMatch(const GrayLevels& a, const GrayLevels& b, const Rect& rect, double reach) {
    return patchMatch(a, b, rect, reach);
}

}  // namespace mirovan
