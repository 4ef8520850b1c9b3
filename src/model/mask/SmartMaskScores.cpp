/*
 * Finds the box of the positive cells in a score grid and suppresses positive parts far from the
 * prompt box. Both functions gather cells in a CellBox and compare or return it in normalised
 * coordinates.
 */
#include "model/mask/SmartMaskScores.h"

#include <algorithm>

#include "model/mask/ConnectedParts.h"

namespace mirovan {

namespace {

struct CellBox {
    int minColumn;
    int minRow;
    int maxColumn;
    int maxRow;

    void add(int column, int row) {
        minColumn = std::min(minColumn, column);
        maxColumn = std::max(maxColumn, column);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
    }

    // The maxima are inclusive, hence the + 1: a single cell is 1/side wide.
    Rect normalised(int side) const {
        const double n = side;
        return Rect{{minColumn / n, minRow / n}, {(maxColumn - minColumn + 1) / n, (maxRow - minRow + 1) / n}};
    }
};

// Inverted limits let the first add set all four, and a maximum still at −1 means no cell was
// added.
constexpr CellBox kNoCells{INT32_MAX, INT32_MAX, -1, -1};

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

std::optional<Rect> maskBounds(std::span<const float> scores, int side) {
    CellBox box = kNoCells;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            if (scores[static_cast<size_t>(r) * side + c] > 0)
                box.add(c, r);
        }
    }
    if (box.maxColumn < 0)
        return std::nullopt;
    return box.normalised(side);
}

std::vector<float> clipMaskToBox(std::vector<float> scores, int side, const std::optional<Rect>& box) {
    if (!box || side <= 0)
        return scores;
    const double grow = std::max(0.5 * std::max(box->width(), box->height()), 0.08);
    const Rect grown{{box->minX() - grow, box->minY() - grow}, {box->width() + 2 * grow, box->height() + 2 * grow}};

    // Parts are found on this copy because the callback overwrites scores meanwhile.
    const std::vector<float> original = scores;
    forEachConnectedPart(
        static_cast<size_t>(side), [&](size_t cell) { return original[cell] > 0; },
        [&](const std::vector<size_t>& part) {
            CellBox bounds = kNoCells;
            for (size_t cell : part)
                bounds.add(static_cast<int>(cell % side), static_cast<int>(cell / side));
            // The part's bounding box decides, so an L-shaped part may stay although none of its
            // cells lies in the grown box.
            if (!overlaps(bounds.normalised(side), grown)) {
                for (size_t cell : part)
                    scores[cell] = -20.0f;
            }
        });
    return scores;
}

}  // namespace mirovan
