#include "model/mask/PatchMatching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace mirovan {

namespace {

constexpr float kFlat = 0.000001f;
// Far beyond any frame: bounds products before they become integers.
constexpr double kFar = 1e9;

// Four floats in one register; GCC lowers the arithmetic to SSE at any optimisation level.
using Lanes = float __attribute__((vector_size(16)));

struct Sums {
    float sum = 0;
    float squares = 0;
    float dot = 0;
};

// Sum and sum of squares of `q` and the dot product of `p` and `q` over `n` values.
Sums rowSums(const float* p, const float* q, std::int64_t n) {
    Lanes sum{}, squares{}, dot{};
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        Lanes pv, qv;
        std::memcpy(&pv, p + i, sizeof pv);
        std::memcpy(&qv, q + i, sizeof qv);
        sum += qv;
        squares += qv * qv;
        dot += pv * qv;
    }
    Sums row{(sum[0] + sum[1]) + (sum[2] + sum[3]), (squares[0] + squares[1]) + (squares[2] + squares[3]),
             (dot[0] + dot[1]) + (dot[2] + dot[3])};
    for (; i < n; ++i) {
        row.sum += q[i];
        row.squares += q[i] * q[i];
        row.dot += p[i] * q[i];
    }
    return row;
}

bool holdsItsPixels(const GrayFrame& frame) {
    return frame.width > 0 && frame.height > 0 &&
           frame.pixels.size() >= std::size_t(frame.width) * std::size_t(frame.height);
}

// The nearest whole pixel, halves away from zero; none for values no frame reaches.
std::optional<std::int64_t> nearestPixel(double value) {
    if (!std::isfinite(value) || std::abs(value) > kFar)
        return std::nullopt;
    return std::int64_t(std::round(value));
}

struct Patch {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
    std::vector<float> values;
    float sum = 0;
    float variance = 0;
};

// The block of `frame` under `rect`, copied once; none when under 2 × 2 px or outside.
std::optional<Patch> cutPatch(const GrayFrame& frame, const Rect& rect) {
    if (!holdsItsPixels(frame))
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
    float squares = 0;
    for (std::int64_t row = 0; row < *h; ++row) {
        const float* source = frame.pixels.data() + (*y + row) * frame.width + *x;
        float* target = patch.values.data() + row * *w;
        std::copy(source, source + *w, target);
        const Sums sums = rowSums(target, target, *w);
        patch.sum += sums.sum;
        squares += sums.squares;
    }
    patch.variance = squares - patch.sum * patch.sum / float(*w * *h);
    return patch;
}

// Normalised cross-correlation of the patch with the window of `frame` at (x, y).
float windowScore(const Patch& patch, const GrayFrame& frame, std::int64_t x, std::int64_t y) {
    float sum = 0, squares = 0, dot = 0;
    for (std::int64_t row = 0; row < patch.h; ++row) {
        const Sums sums = rowSums(patch.values.data() + row * patch.w,
                                  frame.pixels.data() + (y + row) * frame.width + x, patch.w);
        sum += sums.sum;
        squares += sums.squares;
        dot += sums.dot;
    }
    const float n = float(patch.w * patch.h);
    const float variance = squares - sum * sum / n;
    if (patch.variance > kFlat && variance > kFlat)
        return (dot - sum * patch.sum / n) / std::sqrt(variance * patch.variance);
    return patch.variance <= kFlat && variance <= kFlat ? 1.0f : 0.0f;
}

struct Best {
    float score = -1;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// The first offset of from, from + step, … that is at least `lowest`.
std::int64_t firstOnGrid(std::int64_t from, std::int64_t lowest, std::int64_t step) {
    return lowest <= from ? from : from + (lowest - from + step - 1) / step * step;
}

// Visits offsets dy (outer) and dx (inner) in ascending steps, skipping windows that
// leave `frame`; a higher score wins, an equal one only nearer the patch's own place.
void searchOffsets(const Patch& patch, const GrayFrame& frame, std::int64_t originX, std::int64_t originY,
                   std::int64_t dyFrom, std::int64_t dyTo, std::int64_t dxFrom, std::int64_t dxTo,
                   std::int64_t step, Best& best) {
    const std::int64_t dyFirst = firstOnGrid(dyFrom, -originY, step);
    const std::int64_t dyLast = std::min(dyTo, frame.height - patch.h - originY);
    const std::int64_t dxFirst = firstOnGrid(dxFrom, -originX, step);
    const std::int64_t dxLast = std::min(dxTo, frame.width - patch.w - originX);
    for (std::int64_t dy = dyFirst; dy <= dyLast; dy += step)
        for (std::int64_t dx = dxFirst; dx <= dxLast; dx += step) {
            const float score = windowScore(patch, frame, originX + dx, originY + dy);
            const std::int64_t distance = std::abs(dx) + std::abs(dy);
            if (score > best.score || (score == best.score && distance < std::abs(best.dx) + std::abs(best.dy)))
                best = {score, dx, dy};
        }
}

}  // namespace

float patchSimilarity(const GrayFrame& a, const GrayFrame& b, const Rect& inA, const Rect& inB) {
    const std::optional<Patch> patch = cutPatch(a, inA);
    if (!patch || !holdsItsPixels(b))
        return 0;
    const auto x = nearestPixel(inB.minX() * b.width);
    const auto y = nearestPixel(inB.minY() * b.height);
    if (!x || !y)
        return 0;
    Best best;
    searchOffsets(*patch, b, *x, *y, -2, 2, -2, 2, 1, best);
    return best.score;
}

PatchMatch findPatchMatch(const GrayFrame& a, const GrayFrame& b, const Rect& rect, double reach) {
    const std::optional<Patch> patch = cutPatch(a, rect);
    if (!patch || !holdsItsPixels(b))
        return {rect, 0};
    // Truncated toward zero, as the reach is a count of rows.
    auto radius = [](double extent, std::int64_t least) {
        const double bounded = std::isnan(extent) ? 0 : std::min(extent, kFar);
        return std::max(least, std::int64_t(bounded));
    };
    const std::int64_t ry = radius(rect.height() * a.height * reach, 6);
    const std::int64_t rx = radius(rect.width() * a.width * 0.2, 4);
    const std::int64_t step = reach > 1.5 ? 2 : 1;
    Best best;
    searchOffsets(*patch, b, patch->x, patch->y, -ry, ry, -rx, rx, step, best);
    if (step == 2) {
        const Best coarse = best;
        best = Best{};
        searchOffsets(*patch, b, patch->x, patch->y, coarse.dy - 2, coarse.dy + 2, coarse.dx - 2, coarse.dx + 2, 1,
                      best);
    }
    return {Rect{{rect.minX() + double(best.dx) / a.width, rect.minY() + double(best.dy) / a.height}, rect.size},
            best.score};
}

}  // namespace mirovan
