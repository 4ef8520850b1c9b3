#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace mirovan {

// Flood fills over a byte grid of `width` × `height` cells in row order (an image's alpha
// plane). A region is one flag per cell. Connection is through left, right, up and down
// neighbours only. Width and height must be positive and the grid hold width × height
// bytes; anything else gives an empty region.

using ByteTest = std::function<bool(uint8_t)>;

// Every passable cell reachable from a passable seed.
std::vector<bool> floodFill(const std::vector<size_t>& seeds, int width, int height, const std::vector<uint8_t>& bytes,
                            const ByteTest& passes);
// Reachable from the border through bytes below 128 (the transparent outside).
std::vector<bool> borderRegion(int width, int height, const std::vector<uint8_t>& bytes);
// Reachable from the border through non-zero bytes.
std::vector<bool> borderRegionNonZero(int width, int height, const std::vector<uint8_t>& bytes);
// A copy of the bytes with every non-zero cell joined to the transparent outside set to
// 0: what stays non-zero is enclosed without touching the outside.
std::vector<uint8_t> clearBorderConnected(int width, int height, const std::vector<uint8_t>& bytes);

}  // namespace mirovan
