/*
 * Answers where a followed mask is at a given time: its frame, box, centre, anchor points and span
 * of presence. A time is first turned into a frame by frameIndex, then the cells of 128 or more
 * are scanned, and grid positions are scaled through frameRegion into the part of the video frame
 * the grid covers. An empty mask or a time out of range gives nullopt or an empty vector rather
 * than an error. Nothing is cached, so each call scans the grid again, and presenceSpan scans once
 * for each frame.
 */
#include <algorithm>
#include <cmath>

#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

namespace {

struct Cell {
    int64_t column;
    int64_t row;
};

// A region that is empty or not a number is taken as the whole frame, so the lookups never
// divide by it.
Rect frameRegion(const SmartMaskFrames& frames, size_t frame) {
    const Rect r = frames.regionOf(frame);
    const double width = std::abs(r.width());
    const double height = std::abs(r.height());
    // The tests are written as !(width > 0) because every comparison with NaN is false, so a NaN
    // size falls back to the whole frame as zero does.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) ||
        !std::isfinite(r.minX()) || !std::isfinite(r.minY()))
        return Rect{{0, 0}, {1, 1}};
    // Taking the smaller edge and the absolute size keeps the origin at the low corner even for a
    // rectangle with a negative width or height.
    return Rect{{std::min(r.minX(), r.maxX()), std::min(r.minY(), r.maxY())}, {width, height}};
}

std::vector<Cell> insideCells(const SmartMaskFrames& frames, size_t frame) {
    std::vector<Cell> cells;
    const auto bytes = frames.cellsOf(frame);
    for (int64_t r = 0; r < frames.side; ++r) {
        for (int64_t c = 0; c < frames.side; ++c) {
            if (bytes[static_cast<size_t>(r * frames.side + c)] >= 128)
                cells.push_back({c, r});
        }
    }
    return cells;
}

// The cell nearest the centroid of `cells`; the first in row order on ties.
Cell nearestToCentroid(const std::vector<Cell>& cells) {
    // Needs at least one cell, since it divides by the count and reads the front; callers test for
    // empty first. The centroid itself may fall outside the mask, as with a ring, so an inside
    // cell is returned. For columns 0, 1 and 5 in one row the centroid is column 2 and the result
    // is column 1.
    double sumColumns = 0;
    double sumRows = 0;
    for (const Cell& cell : cells) {
        sumColumns += static_cast<double>(cell.column);
        sumRows += static_cast<double>(cell.row);
    }
    const double cx = sumColumns / static_cast<double>(cells.size());
    const double cy = sumRows / static_cast<double>(cells.size());
    const Cell* nearest = &cells.front();
    double nearestDistance = INFINITY;
    for (const Cell& cell : cells) {
        const double dx = static_cast<double>(cell.column) - cx;
        const double dy = static_cast<double>(cell.row) - cy;
        const double distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearest = &cell;
            nearestDistance = distance;
        }
    }
    return *nearest;
}

// The half added to column and row moves from the cell's corner to its middle: column 2 of 4 in a
// whole-frame region gives x = 2.5 / 4 = 0.625.
Point cellCentre(const Rect& region, int64_t side, const Cell& cell) {
    const double n = static_cast<double>(side);
    return {region.minX() + region.width() * (static_cast<double>(cell.column) + 0.5) / n,
            region.minY() + region.height() * (static_cast<double>(cell.row) + 0.5) / n};
}

}  // namespace

std::optional<size_t> SmartMaskFrames::frameIndex(double t) const {
    const size_t n = times.size();
    if (n == 0 || std::isnan(t))
        return std::nullopt;
    // A single frame has no step to measure, so it answers for 50 ms on either side.
    if (n == 1)
        return t >= times[0] - 0.05 && t <= times[0] + 0.05 ? std::optional<size_t>(0) : std::nullopt;
    // Frames at 0, 0.1 and 0.2 give a step of 0.1, so times from about -0.1 to 0.3 find a frame.
    const double step = (times[n - 1] - times[0]) / static_cast<double>(n - 1);
    if (t < times[0] - step || t > times[n - 1] + step)
        return std::nullopt;
    size_t lo = 0;
    size_t hi = n - 1;
    while (lo < hi) {
        // Rounding up is what ends the search: with lo = 0 and hi = 1, rounding down would give
        // mid = 0 and lo = mid would never advance. For frames at 0, 0.1 and 0.2, t = 0.0995
        // passes the test at 0.1 thanks to the added millisecond and finds frame 1. A time before
        // the first frame ends at 0.
        const size_t mid = (lo + hi + 1) / 2;
        if (t + 0.001 >= times[mid])
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

std::optional<Rect> SmartMaskFrames::boundsAt(double t) const {
    const auto frame = frameIndex(t);
    if (!frame)
        return std::nullopt;
    const auto bytes = cellsOf(*frame);
    int64_t minColumn = side, minRow = side, maxColumn = -1, maxRow = -1;
    for (int64_t r = 0; r < side; ++r) {
        for (int64_t c = 0; c < side; ++c) {
            if (bytes[static_cast<size_t>(r * side + c)] >= 128) {
                minColumn = std::min(minColumn, c);
                maxColumn = std::max(maxColumn, c);
                minRow = std::min(minRow, r);
                maxRow = std::max(maxRow, r);
            }
        }
    }
    // The maxima start at -1 and rise only when a cell is inside, so a negative one means an empty
    // mask.
    if (maxColumn < 0)
        return std::nullopt;
    const Rect region = frameRegion(*this, *frame);
    const double n = static_cast<double>(side);
    // The box runs to the far edge of the last cell, hence the + 1: columns 1 to 2 of 4 over the
    // whole frame give x = 0.25 and width 0.5.
    return Rect{{region.minX() + region.width() * static_cast<double>(minColumn) / n,
                 region.minY() + region.height() * static_cast<double>(minRow) / n},
                {region.width() * static_cast<double>(maxColumn - minColumn + 1) / n,
                 region.height() * static_cast<double>(maxRow - minRow + 1) / n}};
}

std::optional<Point> SmartMaskFrames::centerPoint(double t) const {
    const auto frame = frameIndex(t);
    if (!frame)
        return std::nullopt;
    const auto cells = insideCells(*this, *frame);
    if (cells.empty())
        return std::nullopt;
    return cellCentre(frameRegion(*this, *frame), side, nearestToCentroid(cells));
}

std::vector<Point> SmartMaskFrames::anchorPoints(double t) const {
    const auto frame = frameIndex(t);
    const auto center = centerPoint(t);
    if (!frame || !center)
        return {};
    const Rect region = frameRegion(*this, *frame);
    const auto cells = insideCells(*this, *frame);
    const double n = static_cast<double>(side);
    // Recovers the centre's cell by undoing cellCentre. The half-cell offset keeps truncation
    // clear of a cell boundary: 0.625 * 4 = 2.5 gives column 2 again.
    const auto centerColumn = static_cast<int64_t>((center->x - region.minX()) / region.width() * n);
    const auto centerRow = static_cast<int64_t>((center->y - region.minY()) / region.height() * n);

    std::vector<Point> points{*center};
    constexpr std::pair<int, int> kQuadrants[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& [sx, sy] : kQuadrants) {
        std::vector<Cell> quadrant;
        for (const Cell& cell : cells) {
            // Strict comparisons leave the centre's own row and column out of all four quadrants.
            if ((cell.column - centerColumn) * sx > 0 && (cell.row - centerRow) * sy > 0)
                quadrant.push_back(cell);
        }
        // A quadrant needs at least a twentieth of the mask to count.
        if (quadrant.empty() || quadrant.size() * 20 < cells.size())
            continue;
        points.push_back(cellCentre(region, side, nearestToCentroid(quadrant)));
    }
    return points;
}

std::optional<std::pair<double, double>> SmartMaskFrames::presenceSpan(double t, double gap) const {
    const size_t count = times.size();
    std::vector<bool> present(count);
    std::optional<size_t> nearest;
    for (size_t j = 0; j < count; ++j) {
        present[j] = boundsAt(times[j]).has_value();
        // The strict comparison keeps the earlier frame when two present frames are equally near.
        if (present[j] && (!nearest || std::abs(times[j] - t) < std::abs(times[*nearest] - t)))
            nearest = j;
    }
    if (!nearest)
        return std::nullopt;
    auto presentBefore = [&](size_t j) -> std::optional<size_t> {
        for (size_t k = j; k-- > 0;) {
            if (present[k])
                return k;
        }
        return std::nullopt;
    };
    auto presentAfter = [&](size_t j) -> std::optional<size_t> {
        for (size_t k = j + 1; k < count; ++k) {
            if (present[k])
                return k;
        }
        return std::nullopt;
    };

    const size_t n = *nearest;
    if (std::abs(times[n] - t) > gap) {
        // Far from every present frame, t still counts between two adjacent present frames.
        const auto m = t > times[n] ? presentAfter(n) : presentBefore(n);
        if (!m)
            return std::nullopt;
        const size_t lo = std::min(n, *m);
        const size_t hi = std::max(n, *m);
        // An absent frame between the two makes their indexes differ by more than 1, so t is then
        // refused. With adjacent present frames at 0 and 1, t = 0.5 is accepted even for a gap of
        // 0.1.
        if (hi - lo != 1 || t < times[lo] || t > times[hi])
            return std::nullopt;
    }
    // A hole counts from its first absent frame to the present frame that ends it.
    size_t a = n;
    while (const auto p = presentBefore(a)) {
        // With frames 0.1 apart and only 0 and 3 present, the hole lasts from 0.1 to 0.3, about
        // 0.2, so a gap of 0.25 bridges it. Adjacent present frames have no hole and part only for
        // a negative gap.
        if (*p == a - 1 ? gap < 0 : times[a] - times[*p + 1] > gap)
            break;
        a = *p;
    }
    size_t b = n;
    while (const auto q = presentAfter(b)) {
        if (*q == b + 1 ? gap < 0 : times[*q] - times[b + 1] > gap)
            break;
        b = *q;
    }
    // The last present frame lasts until the next frame's time, or 50 ms when it is the final one.
    return std::pair{times[a], b + 1 < count ? times[b + 1] : times[count - 1] + 0.05};
}

}  // namespace mirovan
