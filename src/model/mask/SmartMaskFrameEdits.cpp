/*
 * Edits a record of mask frames held as parallel lists, in which frame j's cells start at j ×
 * cellsPerFrame() in one pixel buffer. Frames can be blanked over a span, swapped for another
 * record's, added between existing ones, or redrawn as boxes or convex hulls. Replacing builds on
 * clearing, then gathers entries from both records and copies them out in time order. Adding
 * measures the frames' bounds first and then merges moved copies into the same buffer. Redrawing
 * takes each connected part through its row corners and their hull to a fill.
 */
#include "model/mask/SmartMaskFrameEdits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "model/mask/ConnectedParts.h"

namespace mirovan {

namespace {

// One frame of a record being assembled: its time, where its cells and outline come from,
// and its region.
struct FrameEntry {
    double time;
    // Not owned: the record pointed to has to outlive the call to assemble, which reads cells and
    // outline through it.
    const SmartMaskFrames* source;
    size_t index;
    Rect region;
};

SmartMaskFrames assemble(std::vector<FrameEntry> entries, int64_t side) {
    // Stable, so entries of equal time stay in the order they were gathered.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FrameEntry& a, const FrameEntry& b) { return a.time < b.time; });
    SmartMaskFrames result;
    result.side = side;
    for (const FrameEntry& entry : entries) {
        result.times.push_back(entry.time);
        const auto cells = entry.source->cellsOf(entry.index);
        result.pixels.insert(result.pixels.end(), cells.begin(), cells.end());
        result.regions.push_back(entry.region);
        result.outlines.push_back(entry.source->outlineOf(entry.index));
    }
    return result;
}

Rect offset(const Rect& r, double dx, double dy) { return Rect{{r.minX() + dx, r.minY() + dy}, r.size}; }

// A copy of a frame's cells to be shown at another time over another region.
struct AddedFrame {
    double time;
    // The frame's index in the record as it was before the merge; slotOf turns it into the current
    // slot.
    size_t source;
    Rect region;
};

// Merges the added frames into the record by time, a frame of the record coming before an
// added one of the same time. The merge runs from the back of the grown pixel buffer: every
// frame of the record moves to a slot at or after its own, so none is overwritten before it
// is read, and a copy reads its source wherever that frame is at the moment.
void mergeAddedFrames(SmartMaskFrames& frames, std::vector<AddedFrame> added) {
    std::stable_sort(added.begin(), added.end(),
                     [](const AddedFrame& a, const AddedFrame& b) { return a.time < b.time; });
    const size_t count = frames.frameCount();
    const size_t total = count + added.size();
    const size_t cells = frames.cellsPerFrame();
    frames.pixels.resize(total * cells);
    std::vector<double> times(total);
    std::vector<Rect> regions(total);
    // Where each frame of the record sits at the moment: its own index until the merge moves it.
    std::vector<size_t> slotOf(count);
    for (size_t j = 0; j < count; ++j)
        slotOf[j] = j;
    // Taken after the resize, which may move the buffer.
    uint8_t* const pixels = frames.pixels.data();
    size_t original = count;
    size_t extra = added.size();
    // With record times 0 and 1 and a copy of frame 0 added at 0.5, slot 2 takes frame 1, slot 1
    // takes the copy, read from slot 0, and slot 0 keeps frame 0.
    for (size_t slot = total; slot-- > 0;) {
        // Filling from the back, >= gives the added frame the later slot on a tie. Testing
        // original == 0 first keeps the index from wrapping below zero.
        if (extra > 0 && (original == 0 || added[extra - 1].time >= frames.times[original - 1])) {
            const AddedFrame& copy = added[--extra];
            // The two ranges never overlap: a source not yet moved lies below this slot, and one
            // already moved lies above it.
            std::memcpy(pixels + slot * cells, pixels + slotOf[copy.source] * cells, cells);
            times[slot] = copy.time;
            regions[slot] = copy.region;
        } else {
            --original;
            // Once the added frames are used up, slot equals original and the frame is copied onto
            // itself, which memmove allows and memcpy does not.
            std::memmove(pixels + slot * cells, pixels + original * cells, cells);
            slotOf[original] = slot;
            times[slot] = frames.times[original];
            regions[slot] = frames.regionOf(original);
        }
    }
    frames.times = std::move(times);
    frames.regions = std::move(regions);
    frames.outlines.clear();
}

// Twice the signed area of the triangle o, a, b: positive for (0,0), (1,0), (0,1), zero when the
// points lie on one line. Integers keep the sign exact.
int64_t cross(const HullPoint& o, const HullPoint& a, const HullPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The corners of each row's run of the part, from its least to its greatest column.
std::vector<HullPoint> rowCorners(const std::vector<size_t>& part, int64_t side) {
    std::vector<std::optional<std::pair<int64_t, int64_t>>> rows(side);
    for (size_t cell : part) {
        const auto column = static_cast<int64_t>(cell % side);
        auto& row = rows[cell / side];
        row = row ? std::pair{std::min(row->first, column), std::max(row->second, column)} : std::pair{column, column};
    }
    std::vector<HullPoint> corners;
    for (int64_t r = 0; r < side; ++r) {
        // Rows the part does not touch hold no value. Gaps inside a run don't matter, as the hull
        // spans them.
        if (const auto& row = rows[r]) {
            // A cell covers a unit square, hence the + 1: a lone cell at column 3, row 5 gives
            // corners from (3,5) to (4,6). Cell indices alone would make it a single point, which
            // fillConvexHull skips.
            corners.insert(corners.end(), {{row->first, r}, {row->second + 1, r}, {row->first, r + 1},
                                           {row->second + 1, r + 1}});
        }
    }
    return corners;
}

}  // namespace

// Both ends of the span are inclusive. A cleared frame keeps its time and region, so the frame
// count does not change.
SmartMaskFrames clearingFrames(const SmartMaskFrames& frames, double start, double end, std::span<const double> keep) {
    SmartMaskFrames result = frames;
    const size_t count = frames.frameCount();
    if (count == 0) {
        result.outlines.clear();
        result.regions.clear();
        return result;
    }
    std::vector<bool> kept(count, false);
    for (double time : keep) {
        if (const auto index = frames.frameIndex(time))
            kept[*index] = true;
    }
    // The list may be shorter than the frame count, and the loop below writes to it by frame
    // index.
    result.outlines.resize(count);
    result.regions.resize(count, Rect{{0, 0}, {1, 1}});
    for (size_t j = 0; j < count; ++j) {
        if (frames.times[j] < start || frames.times[j] > end || kept[j])
            continue;
        const size_t first = j * frames.cellsPerFrame();
        std::fill_n(result.pixels.begin() + static_cast<std::ptrdiff_t>(first), frames.cellsPerFrame(), 0);
        result.outlines[j] = std::nullopt;
    }
    return result;
}

SmartMaskFrames replacingFrames(const SmartMaskFrames& frames, double start, double end,
                                const SmartMaskFrames& other) {
    // Frames inside the span that the other record does not reach stay in the result, blank.
    const SmartMaskFrames base = clearingFrames(frames, start, end, {});
    // The empty test has to come first, since front() and back() need an element. Records of
    // another side can't be mixed in, as one side holds for the whole pixel buffer.
    if (other.times.empty() || other.side != frames.side || end < other.times.front() || other.times.back() < start)
        return base;
    // For a span of 2 to 8 and another record covering 3 to 6, frames from 3 to 6 are exchanged,
    // while those at 2.5 or 7 are only cleared.
    const double lo = std::max(start, other.times.front());
    const double hi = std::min(end, other.times.back());
    std::vector<FrameEntry> entries;
    for (size_t i = 0; i < base.frameCount(); ++i) {
        if (base.times[i] < lo || base.times[i] > hi)
            entries.push_back({base.times[i], &base, i, base.regionOf(i)});
    }
    for (size_t j = 0; j < other.frameCount(); ++j) {
        if (other.times[j] >= lo && other.times[j] <= hi)
            entries.push_back({other.times[j], &other, j, other.regionOf(j)});
    }
    return assemble(std::move(entries), frames.side);
}

SmartMaskFrames interpolatingFrames(SmartMaskFrames frames, std::span<const double> extra) {
    const size_t count = frames.frameCount();
    std::vector<std::optional<Rect>> bounds(count);
    for (size_t j = 0; j < count; ++j)
        bounds[j] = frames.boundsAt(frames.times[j]);

    std::vector<AddedFrame> added;
    for (double x : extra) {
        // Needs ascending times. The frame found is strictly later than x and the one before it is
        // not, so the division below never meets a zero interval. Times before the first frame, or
        // at or after the last, add nothing.
        const auto after = std::upper_bound(frames.times.begin(), frames.times.end(), x);
        if (after == frames.times.end() || after == frames.times.begin())
            continue;
        const auto g = static_cast<size_t>(after - frames.times.begin());
        const auto& a = bounds[g - 1];
        const auto& b = bounds[g];
        if (!a || !b)
            continue;
        // The largest shift of any edge, so a change of size counts as movement too.
        const double moved = std::max({std::abs(a->minX() - b->minX()), std::abs(a->minY() - b->minY()),
                                       std::abs(a->maxX() - b->maxX()), std::abs(a->maxY() - b->maxY())});
        if (moved < 0.002)
            continue;
        // Between frames at 1.0 and 1.4, x = 1.3 gives w = 0.75: the later frame is copied and its
        // centre placed three quarters of the way. Only the region moves; cells and size stay the
        // source's.
        const double w = (x - frames.times[g - 1]) / (frames.times[g] - frames.times[g - 1]);
        const size_t source = w < 0.5 ? g - 1 : g;
        const double centreX = a->midX() + (b->midX() - a->midX()) * w;
        const double centreY = a->midY() + (b->midY() - a->midY()) * w;
        const Rect& shown = *bounds[source];
        added.push_back({x, source, offset(frames.regionOf(source), centreX - shown.midX(), centreY - shown.midY())});
    }
    if (added.empty())
        return frames;
    mergeAddedFrames(frames, std::move(added));
    return frames;
}

SmartMaskFrames rebuildShapes(const SmartMaskFrames& frames, bool asBoxes) {
    // Parts are read from the input and drawn into this copy, so one filled hull can't join parts
    // still to be found.
    SmartMaskFrames result = frames;
    const int64_t side = frames.side;
    for (size_t f = 0; f < frames.frameCount(); ++f) {
        const auto cells = frames.cellsOf(f);
        const size_t first = f * frames.cellsPerFrame();
        if (asBoxes) {
            // With no cell at 128 or above, minRow stays above maxRow and nothing is filled.
            // Otherwise one box spans all such cells of the frame, however many parts they form.
            int64_t minColumn = side, minRow = side, maxColumn = -1, maxRow = -1;
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] >= 128) {
                    minColumn = std::min(minColumn, static_cast<int64_t>(i % side));
                    maxColumn = std::max(maxColumn, static_cast<int64_t>(i % side));
                    minRow = std::min(minRow, static_cast<int64_t>(i / side));
                    maxRow = std::max(maxRow, static_cast<int64_t>(i / side));
                }
            }
            for (int64_t r = minRow; r <= maxRow; ++r)
                std::fill_n(result.pixels.begin() + static_cast<std::ptrdiff_t>(first + r * side + minColumn),
                            maxColumn - minColumn + 1, 255);
            continue;
        }
        forEachConnectedPart(
            static_cast<size_t>(side), [&](size_t cell) { return cells[cell] >= 128; },
            [&](const std::vector<size_t>& part) {
                fillConvexHull(convexHull(rowCorners(part, side)), result.pixels, first, side);
            });
    }
    return result;
}

std::vector<HullPoint> convexHull(std::vector<HullPoint> points) {
    auto byXThenY = [](const HullPoint& a, const HullPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(points.begin(), points.end(), byXThenY);
    // Neighbouring rows share corners; sorting has put equal points side by side, as unique
    // requires.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() <= 2)
        return points;
    std::vector<HullPoint> hull;
    auto chain = [&](auto begin, auto end) {
        // Keeps the second chain from popping points that belong to the first.
        const size_t floor = hull.size();
        for (auto p = begin; p != end; ++p) {
            // Zero is popped too, so of (0,0), (1,0), (2,0) the middle point goes.
            while (hull.size() >= floor + 2 && cross(hull[hull.size() - 2], hull.back(), *p) <= 0)
                hull.pop_back();
            hull.push_back(*p);
        }
        hull.pop_back();  // it starts the other chain
    };
    chain(points.begin(), points.end());
    chain(points.rbegin(), points.rend());
    return hull;
}

// Expects the corners in the order convexHull returns them; the reverse order would turn the edge
// test round. Cells are only ever set, never cleared.
void fillConvexHull(std::span<const HullPoint> hull, std::vector<uint8_t>& cells, size_t firstCell, int64_t side) {
    if (hull.size() < 3)
        return;
    int64_t minX = hull[0].x, maxX = hull[0].x, minY = hull[0].y, maxY = hull[0].y;
    for (const HullPoint& p : hull) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Row r spans r to r + 1, so maxY itself is excluded. Clamping to the grid keeps writes inside
    // this frame's cells.
    for (int64_t r = std::max<int64_t>(minY, 0); r < std::min(side, maxY); ++r) {
        for (int64_t c = std::max<int64_t>(minX, 0); c < std::min(side, maxX); ++c) {
            const double cx = static_cast<double>(c) + 0.5;
            const double cy = static_cast<double>(r) + 0.5;
            // A cell counts when its centre is on the inner side of every edge or exactly on one:
            // for (0,0), (2,0), (0,2), the cell at column 1, row 0 is filled and the one at column
            // 1, row 1 is not.
            bool covered = true;
            for (size_t k = 0; k < hull.size() && covered; ++k) {
                const HullPoint& a = hull[k];
                const HullPoint& b = hull[(k + 1) % hull.size()];
                covered = static_cast<double>(b.x - a.x) * (cy - static_cast<double>(a.y)) -
                              static_cast<double>(b.y - a.y) * (cx - static_cast<double>(a.x)) >=
                          0;
            }
            if (covered)
                cells[firstCell + static_cast<size_t>(r * side + c)] = 255;
        }
    }
}

}  // namespace mirovan
