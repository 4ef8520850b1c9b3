/*
 * Fits rounded rectangles to byte masks and evens out a sequence of such fits. fromMask takes the
 * trimmed box, derives a radius from the cells missing at its corners, and keeps the result if
 * overlapScore finds it close enough to the mask. The sequence functions work on those fits, with
 * empty entries where there is none, and return new values without touching their input. While
 * fitting, box and radius are counted in cells; they become fractions at the end, the radius by
 * the width alone. estimateCornerRadius stands apart and works in pixels throughout.
 */
#include "model/mask/SmartMaskOutline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mirovan {

namespace {

// The area a quarter circle of radius 1 leaves uncovered in its unit square: 1 − π/4.
constexpr double kCornerDeficit = 0.21460183660255172;

// The row is widened to size_t before the multiplication, so the index cannot overflow int on a
// large mask. Nothing checks the bounds here: callers must pass a column and row inside the mask.
bool isOn(std::span<const uint8_t> mask, int width, int column, int row) {
    return mask[static_cast<size_t>(row) * width + column] >= 128;
}

// A corner cell of the box, itself inside the box, and the diagonal direction (±1 on both axes)
// that leads inwards from it.
struct Corner {
    int x;
    int y;
    int dx;
    int dy;
};

// Diagonal steps from the corner to the first on cell; `limit` when there is none before it.
int diagonalInset(std::span<const uint8_t> mask, int width, const Corner& corner, int limit) {
    for (int j = 0; j < limit; ++j) {
        if (isOn(mask, width, corner.x + corner.dx * j, corner.y + corner.dy * j))
            return j;
    }
    return limit;
}

// fromMask can push a border-touching outline past 0…1, and then its rect is larger than what is
// visible. This test keeps such outlines out of the size comparisons.
bool liesInside(const SmartMaskOutline& outline) {
    const Rect& r = outline.rect;
    return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= 1 && r.maxY() <= 1;
}

// For (1, 9, 4) this is max(1, min(9, 4)) = 4.
double medianOfThree(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// The values must not be empty. With an even count the higher of the two middle values is taken,
// index 2 of 4, so the result is a size that really occurs.
double upperMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The new minimum on one axis: the outline's own, or the one that keeps its maximum,
// whichever lies nearer the good frame's minimum.
double snappedMinimum(double ownMin, double ownMax, double size, double goodMin) {
    // An outline from 0.20 to 0.50 that should be 0.40 long, with a good minimum of 0.10, gets
    // 0.50 − 0.40 = 0.10: its maximum stays and the minimum moves. On a tie the outline's own
    // minimum stays.
    const double keepingMax = ownMax - size;
    return std::abs(keepingMax - goodMin) < std::abs(ownMin - goodMin) ? keepingMax : ownMin;
}

}  // namespace

// Works in two passes over the same counts: the plain extent of the on cells first, then the
// extent of the rows and columns that are thick enough relative to it.
std::optional<PixelBox> SmartMaskOutline::trimmedBounds(std::span<const uint8_t> mask, int width, int height) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    std::vector<int> rowCounts(height, 0);
    std::vector<int> columnCounts(width, 0);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (isOn(mask, width, c, r)) {
                ++rowCounts[r];
                ++columnCounts[c];
            }
        }
    }
    // Gives the first index that reaches the threshold and one past the last, hence the
    // subtraction from rend(). Only the outer lines are cut off; a thin line between two thick
    // ones stays in the box.
    auto span = [](const std::vector<int>& counts, int threshold) -> std::optional<std::pair<int, int>> {
        const auto first = std::find_if(counts.begin(), counts.end(), [&](int n) { return n >= threshold; });
        if (first == counts.end())
            return std::nullopt;
        const auto last = std::find_if(counts.rbegin(), counts.rend(), [&](int n) { return n >= threshold; });
        return std::pair{static_cast<int>(first - counts.begin()), static_cast<int>(counts.rend() - last)};
    };
    const auto rows = span(rowCounts, 1);
    const auto columns = span(columnCounts, 1);
    if (!rows || !columns)
        return std::nullopt;
    const int rowSpan = rows->second - rows->first;
    const int columnSpan = columns->second - columns->first;
    if (rowSpan < 3 || columnSpan < 3)
        return std::nullopt;
    // A row is measured against the object's width and a column against its height. For an object
    // 57 columns wide a row needs int(5.7) = 5 on cells; for small objects the floor is 2, so a
    // single stray cell does not extend the box.
    const auto keptRows = span(rowCounts, std::max(2, static_cast<int>(0.1 * columnSpan)));
    const auto keptColumns = span(columnCounts, std::max(2, static_cast<int>(0.1 * rowSpan)));
    if (!keptRows || !keptColumns)
        return std::nullopt;
    return PixelBox{keptColumns->first, keptRows->first, keptColumns->second, keptRows->second};
}

std::optional<SmartMaskOutline> SmartMaskOutline::fromMask(std::span<const uint8_t> mask, int width, int height,
                                                           bool lenient) {
    const auto box = trimmedBounds(mask, width, height);
    if (!box || box->x0 >= box->x1 || box->y0 >= box->y1)
        return std::nullopt;
    const auto [x0, y0, x1, y1] = *box;
    const int boxWidth = x1 - x0;
    const int boxHeight = y1 - y0;

    // Only corners away from the mask's border can show their rounding.
    std::vector<Corner> corners;
    // An edge counts as free when at least two empty cells separate it from the border. These
    // tests are the exact opposites of left, top, right and bottom below, so an edge either can
    // show rounded corners or is pushed out. Change both together.
    if (x0 >= 2 && y0 >= 2)
        corners.push_back({x0, y0, 1, 1});
    if (x1 < width - 1 && y0 >= 2)
        corners.push_back({x1 - 1, y0, -1, 1});
    if (x0 >= 2 && y1 < height - 1)
        corners.push_back({x0, y1 - 1, 1, -1});
    if (x1 < width - 1 && y1 < height - 1)
        corners.push_back({x1 - 1, y1 - 1, -1, -1});

    // Half the shorter side limits the diagonal walk, which keeps it inside the box.
    const int shorter = std::min(boxWidth, boxHeight);
    std::vector<int> insets;
    for (const Corner& corner : corners)
        insets.push_back(shorter <= 1 ? shorter / 2 : diagonalInset(mask, width, corner, shorter / 2));
    size_t roundedCorners = corners.size();
    if (!insets.empty()) {
        // Insets of 1 and 4 trigger this (1 × 3 ≤ 4), insets of 2 and 4 do not. Below a largest
        // inset of 4 the differences are too coarse to judge.
        const int largest = *std::max_element(insets.begin(), insets.end());
        // Corners this far apart belong to some other shape: treat them as square.
        if (largest >= 4 && std::any_of(insets.begin(), insets.end(), [&](int inset) { return inset * 3 <= largest; }))
            roundedCorners = 0;
    }

    int64_t on = 0;
    for (int r = y0; r < y1; ++r) {
        for (int c = x0; c < x1; ++c)
            on += isOn(mask, width, c, r);
    }
    double radius = 0;
    if (roundedCorners > 0) {
        // The radius comes from area, not from the insets. Four corners of radius 10 leave about
        // 85.8 cells uncovered, and √(85.8 / (4 × 0.2146)) = 10. Holes inside the box count as
        // missing too and raise the radius, up to half the shorter side.
        const double missing = std::max<double>(0, static_cast<double>(boxWidth) * boxHeight - on);
        radius = std::min(shorter * 0.5, std::sqrt(missing / (roundedCorners * kCornerDeficit)));
    }

    // Edges on the mask's border are pushed out by the radius so the visible edge stays straight.
    const bool left = x0 <= 1;
    const bool top = y0 <= 1;
    const bool right = x1 >= width - 1;
    const bool bottom = y1 >= height - 1;
    // With x0 = 0, x1 = 50, a free right edge and radius 10, minX becomes −10 and the width 60, so
    // the right edge is still at 50.
    const double minX = left ? x0 - radius : x0;
    const double minY = top ? y0 - radius : y0;
    const double outlineWidth = boxWidth + (left ? radius : 0) + (right ? radius : 0);
    const double outlineHeight = boxHeight + (top ? radius : 0) + (bottom ? radius : 0);
    SmartMaskOutline outline{
        Rect{{minX / width, minY / height}, {outlineWidth / width, outlineHeight / height}}, radius / width};

    // The score covers the whole mask, not just the box, so on cells that trimmedBounds cut away
    // lower it.
    const double score = overlapScore(mask, width, height, outline);
    if (score >= 0.97 || (lenient && score >= 0.9))
        return outline;
    return std::nullopt;
}

double SmartMaskOutline::overlapScore(std::span<const uint8_t> mask, int width, int height,
                                      const SmartMaskOutline& outline) {
    if (height <= 0 || width <= 0)
        return 0;
    const int shorter = std::min(width, height);
    // Large masks are sampled on a coarser grid to bound the work: a shorter side of 799 still
    // reads each cell, 1080 reads every second one on both axes.
    const int step = shorter < 400 ? 1 : shorter / 400;
    const double left = outline.rect.minX() * width;
    const double right = outline.rect.maxX() * width;
    const double top = outline.rect.minY() * height;
    const double bottom = outline.rect.maxY() * height;
    // The radius was divided by the width, so it is scaled back by the width for both axes; using
    // the height would bend the corners on a mask that is not square.
    const double radius = outline.radius * width;

    auto insideShape = [&](double px, double py) {
        if (px < left || px >= right || py < top || py >= bottom)
            return false;
        if (radius <= 0)
            return true;
        // Only a point near an edge on both axes lies in a corner square and has to pass the
        // circle test; elsewhere the rectangle alone decides.
        const bool nearX = px < left + radius || px > right - radius;
        const bool nearY = py < top + radius || py > bottom - radius;
        if (!nearX || !nearY)
            return true;
        const double cx = px < left + radius ? left + radius : right - radius;
        const double cy = py < top + radius ? top + radius : bottom - radius;
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
    };

    int64_t unionCount = 0;
    int64_t intersection = 0;
    for (int r = 0; r < height; r += step) {
        for (int c = 0; c < width; c += step) {
            // Cells are tested at their centres, hence the half.
            const bool shape = insideShape(c + 0.5, r + 0.5);
            const bool on = isOn(mask, width, c, r);
            unionCount += shape || on;
            intersection += shape && on;
        }
    }
    // When neither the mask nor the shape covers a sampled cell the score is 0, which also avoids
    // dividing by zero.
    return unionCount == 0 ? 0 : static_cast<double>(intersection) / static_cast<double>(unionCount);
}

double estimateCornerRadius(std::span<const uint8_t> mask, int width, int height, const Rect& box) {
    const auto x0 = static_cast<int64_t>(std::round(std::min(box.minX(), box.maxX())));
    const auto y0 = static_cast<int64_t>(std::round(std::min(box.minY(), box.maxY())));
    // The far edges are turned into the last cells inside the box, so the corner cells can be read
    // directly.
    const auto x1 = static_cast<int64_t>(std::round(std::max(box.minX(), box.maxX()))) - 1;
    const auto y1 = static_cast<int64_t>(std::round(std::max(box.minY(), box.maxY()))) - 1;
    // A box that reaches outside the mask or is just one cell thick gives 0. This check also keeps
    // the lookups below in range.
    if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height || x1 <= x0 || y1 <= y0)
        return 0;
    const int64_t shorter = std::min(x1 - x0, y1 - y0);
    const std::array<std::array<int64_t, 4>, 4> corners{{
        {x0, y0, 1, 1},
        {x1, y0, -1, 1},
        {x0, y1, 1, -1},
        {x1, y1, -1, -1},
    }};
    std::vector<int64_t> insets;
    for (const auto& [x, y, dx, dy] : corners) {
        // A corner on the mask's border may be cut off by it, so its inset says nothing about the
        // rounding.
        if (x <= 0 || x >= width - 1 || y <= 0 || y >= height - 1)
            continue;
        // A diagonal that meets no on cell adds no inset, unlike diagonalInset, which reports its
        // limit.
        for (int64_t j = 0; j <= shorter / 2; ++j) {
            if (mask[static_cast<size_t>((y + dy * j) * width + x + dx * j)] >= 128) {
                insets.push_back(j);
                break;
            }
        }
    }
    if (insets.empty())
        return 0;
    std::sort(insets.begin(), insets.end());
    // A quarter circle of radius ρ sits ρ × (1 − 1/√2) diagonal steps inside its box corner.
    constexpr double kDiagonalToRadius = 3.4142135623730945;
    // A median inset of 3 gives a radius of about 10.2, capped at half the shorter side. The
    // median keeps one odd corner from deciding.
    return std::min(static_cast<double>(shorter / 2), insets[insets.size() / 2] * kDiagonalToRadius);
}

std::optional<SmartMaskOutline> SmartMaskOutline::largestInside(const Sequence& outlines) {
    std::optional<SmartMaskOutline> largest;
    double largestArea = 0;
    for (const auto& outline : outlines) {
        if (!outline || !liesInside(*outline))
            continue;
        const double area = outline->rect.width() * outline->rect.height();
        // On equal areas the earlier outline stays.
        if (!largest || area > largestArea) {
            largest = outline;
            largestArea = area;
        }
    }
    return largest;
}

std::optional<SmartMaskOutline> SmartMaskOutline::medianSmoothed(const Sequence& outlines, size_t index) {
    // The index must be valid. The first and last entries, and those with an empty neighbour, come
    // back unchanged, and an empty entry is not filled in.
    const auto& own = outlines[index];
    if (!own || index == 0 || index + 1 >= outlines.size() || !outlines[index - 1] || !outlines[index + 1])
        return own;
    const SmartMaskOutline& a = *outlines[index - 1];
    const SmartMaskOutline& c = *outlines[index + 1];
    // The four edges and the radius are taken separately, so a spike in one edge is removed while
    // the others keep their own movement.
    auto median = [&](auto field) { return medianOfThree(field(a), field(*own), field(c)); };
    const double minX = median([](const SmartMaskOutline& o) { return o.rect.minX(); });
    const double minY = median([](const SmartMaskOutline& o) { return o.rect.minY(); });
    const double maxX = median([](const SmartMaskOutline& o) { return o.rect.maxX(); });
    const double maxY = median([](const SmartMaskOutline& o) { return o.rect.maxY(); });
    const double radius = median([](const SmartMaskOutline& o) { return o.radius; });
    return SmartMaskOutline{Rect{{minX, minY}, {maxX - minX, maxY - minY}}, radius};
}

SmartMaskOutline::Sequence SmartMaskOutline::medianSmoothedAll(const Sequence& outlines) {
    Sequence smoothed;
    smoothed.reserve(outlines.size());
    // Reads the unsmoothed neighbours for each entry, so one smoothed result does not feed the
    // next.
    for (size_t i = 0; i < outlines.size(); ++i)
        smoothed.push_back(medianSmoothed(outlines, i));
    return smoothed;
}

SmartMaskOutline::Sequence SmartMaskOutline::sizeNormalized(const Sequence& outlines, std::optional<size_t> anchor) {
    auto inBounds = [&](size_t i) { return outlines[i] && liesInside(*outlines[i]); };
    double refWidth = 0;
    double refHeight = 0;
    // A usable anchor sets the reference size by itself; otherwise the medians do, and they need
    // at least three outlines inside the frame. Width and height medians may come from different
    // entries.
    if (anchor && *anchor < outlines.size() && inBounds(*anchor)) {
        refWidth = outlines[*anchor]->rect.width();
        refHeight = outlines[*anchor]->rect.height();
    } else {
        std::vector<double> widths;
        std::vector<double> heights;
        for (size_t i = 0; i < outlines.size(); ++i) {
            if (inBounds(i)) {
                widths.push_back(outlines[i]->rect.width());
                heights.push_back(outlines[i]->rect.height());
            }
        }
        if (widths.size() < 3)
            return outlines;
        refWidth = upperMedian(widths);
        refHeight = upperMedian(heights);
    }

    auto isGood = [&](size_t i) {
        // Good means within 5 % of the reference on both axes. Good outlines are left as they are
        // and lend their position and radius to the others.
        return inBounds(i) && std::abs(outlines[i]->rect.width() - refWidth) <= 0.05 * refWidth &&
               std::abs(outlines[i]->rect.height() - refHeight) <= 0.05 * refHeight;
    };
    std::vector<size_t> good;
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (isGood(i))
            good.push_back(i);
    }
    if (good.empty())
        return outlines;

    auto nearestGood = [&](size_t i) {
        size_t best = good.front();
        for (size_t g : good) {
            const auto distance = [&](size_t j) { return j > i ? j - i : i - j; };
            // The strict comparison makes the earlier index win when two are equally near.
            if (distance(g) < distance(best))
                best = g;
        }
        return best;
    };

    // Writes go to a copy while sizes and positions are read from the input, so the result does
    // not depend on the order of the loop.
    Sequence normalized = outlines;
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (!inBounds(i) || isGood(i))
            continue;
        const Rect& r = outlines[i]->rect;
        // Between half and 1.05 times the reference counts as a brief deviation. Anything smaller
        // or larger on either axis is taken as a real change and kept.
        const bool inWindow = r.width() >= 0.5 * refWidth && r.width() <= 1.05 * refWidth &&
                              r.height() >= 0.5 * refHeight && r.height() <= 1.05 * refHeight;
        if (!inWindow)
            continue;
        const SmartMaskOutline& anchorOutline = *outlines[nearestGood(i)];
        const double minX = snappedMinimum(r.minX(), r.maxX(), refWidth, anchorOutline.rect.minX());
        const double minY = snappedMinimum(r.minY(), r.maxY(), refHeight, anchorOutline.rect.minY());
        normalized[i] = SmartMaskOutline{Rect{{minX, minY}, {refWidth, refHeight}}, anchorOutline.radius};
    }
    return normalized;
}

}  // namespace mirovan
