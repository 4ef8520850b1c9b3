#include "model/phone/AlphaFloodFill.h"

namespace mirovan {

namespace {

bool validGrid(int width, int height, const std::vector<uint8_t>& bytes) {
    return width > 0 && height > 0 &&
           bytes.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

std::vector<size_t> borderSeeds(int width, int height) {
    const auto w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    std::vector<size_t> seeds;
    seeds.reserve(2 * (w + h));
    for (size_t row = 0; row < h; ++row) {
        seeds.push_back(row * w);
        seeds.push_back(row * w + w - 1);
    }
    for (size_t column = 0; column < w; ++column) {
        seeds.push_back(column);
        seeds.push_back((h - 1) * w + column);
    }
    return seeds;
}

}  // namespace

std::vector<bool> floodFill(const std::vector<size_t>& seeds, int width, int height, const std::vector<uint8_t>& bytes,
                            const ByteTest& passes) {
    if (!validGrid(width, height, bytes))
        return {};
    const auto w = static_cast<size_t>(width);
    const size_t count = bytes.size();
    std::vector<bool> region(count, false);
    std::vector<size_t> stack;
    stack.reserve(count / 4);
    const auto visit = [&](size_t cell) {
        if (!region[cell] && passes(bytes[cell])) {
            region[cell] = true;
            stack.push_back(cell);
        }
    };
    for (size_t seed : seeds)
        if (seed < count)
            visit(seed);
    while (!stack.empty()) {
        const size_t cell = stack.back();
        stack.pop_back();
        const size_t column = cell % w;
        if (column != 0)
            visit(cell - 1);
        if (column != w - 1)
            visit(cell + 1);
        if (cell >= w)
            visit(cell - w);
        if (cell + w < count)
            visit(cell + w);
    }
    return region;
}

std::vector<bool> borderRegion(int width, int height, const std::vector<uint8_t>& bytes) {
    if (!validGrid(width, height, bytes))
        return {};
    return floodFill(borderSeeds(width, height), width, height, bytes, [](uint8_t b) { return b < 128; });
}

std::vector<bool> borderRegionNonZero(int width, int height, const std::vector<uint8_t>& bytes) {
    if (!validGrid(width, height, bytes))
        return {};
    return floodFill(borderSeeds(width, height), width, height, bytes, [](uint8_t b) { return b != 0; });
}

std::vector<uint8_t> clearBorderConnected(int width, int height, const std::vector<uint8_t>& bytes) {
    if (!validGrid(width, height, bytes))
        return {};
    const auto outside = borderRegion(width, height, bytes);
    const auto w = static_cast<size_t>(width);
    const size_t count = bytes.size();
    std::vector<size_t> seeds;
    for (size_t cell = 0; cell < count; ++cell) {
        if (bytes[cell] == 0)
            continue;
        const size_t column = cell % w;
        const bool touches = outside[cell] || (column != 0 && outside[cell - 1]) ||
                             (column != w - 1 && outside[cell + 1]) || (cell >= w && outside[cell - w]) ||
                             (cell + w < count && outside[cell + w]);
        if (touches)
            seeds.push_back(cell);
    }
    const auto body = floodFill(seeds, width, height, bytes, [](uint8_t b) { return b != 0; });
    std::vector<uint8_t> cleared = bytes;
    for (size_t cell = 0; cell < count; ++cell)
        if (body[cell])
            cleared[cell] = 0;
    return cleared;
}

}  // namespace mirovan
