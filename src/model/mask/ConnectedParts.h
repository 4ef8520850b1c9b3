#pragma once

#include <cstddef>
#include <vector>

namespace mirovan {

// Calls `visit` with each part of a side × side grid's cells for which `inside(cell)` holds,
// joined through left, right, upper and lower neighbours: parts in the row order of their
// first cell, each as its cell indices in the order a stack walk reaches them.
template <class Inside, class Visit>
void forEachConnectedPart(size_t side, Inside inside, Visit visit) {
    const size_t count = side * side;
    std::vector<bool> seen(count, false);
    std::vector<size_t> stack;
    std::vector<size_t> part;
    for (size_t start = 0; start < count; ++start) {
        if (seen[start] || !inside(start))
            continue;
        seen[start] = true;
        stack.assign(1, start);
        part.clear();
        while (!stack.empty()) {
            const size_t cell = stack.back();
            stack.pop_back();
            part.push_back(cell);
            const size_t column = cell % side;
            const size_t row = cell / side;
            auto push = [&](bool exists, size_t neighbour) {
                if (exists && !seen[neighbour] && inside(neighbour)) {
                    seen[neighbour] = true;
                    stack.push_back(neighbour);
                }
            };
            push(column > 0, cell - 1);
            push(column + 1 < side, cell + 1);
            push(row > 0, cell - side);
            push(row + 1 < side, cell + side);
        }
        visit(part);
    }
}

}  // namespace mirovan
