#include "model/mask/SmartMaskScores.h"

#include <algorithm>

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

    Rect normalised(int side) const {
        const double n = side;
        return Rect{{minColumn / n, minRow / n}, {(maxColumn - minColumn + 1) / n, (maxRow - minRow + 1) / n}};
    }
};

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

    const size_t cellCount = static_cast<size_t>(side) * side;
    const std::vector<float> original = scores;
    auto positive = [&](size_t i) { return original[i] > 0; };
    std::vector<bool> seen(cellCount, false);
    std::vector<size_t> stack;
    std::vector<size_t> part;
    for (size_t start = 0; start < cellCount; ++start) {
        if (seen[start] || !positive(start))
            continue;
        seen[start] = true;
        stack.assign(1, start);
        part.clear();
        CellBox bounds = kNoCells;
        while (!stack.empty()) {
            const size_t cell = stack.back();
            stack.pop_back();
            part.push_back(cell);
            const int column = static_cast<int>(cell % side);
            const int row = static_cast<int>(cell / side);
            bounds.add(column, row);
            auto visit = [&](bool exists, size_t neighbour) {
                if (exists && !seen[neighbour] && positive(neighbour)) {
                    seen[neighbour] = true;
                    stack.push_back(neighbour);
                }
            };
            visit(column > 0, cell - 1);
            visit(column + 1 < side, cell + 1);
            visit(row > 0, cell - side);
            visit(row + 1 < side, cell + side);
        }
        if (!overlaps(bounds.normalised(side), grown)) {
            for (size_t cell : part)
                scores[cell] = -20.0f;
        }
    }
    return scores;
}

}  // namespace mirovan
