#include <gtest/gtest.h>

#include "model/phone/AlphaFloodFill.h"

namespace mirovan {
namespace {

std::vector<bool> flags(std::initializer_list<int> values) {
    std::vector<bool> result;
    for (int v : values)
        result.push_back(v != 0);
    return result;
}

TEST(AlphaFloodFill, UniformGrids) {
    const std::vector<uint8_t> clear(12, 0), opaque(12, 255);
    EXPECT_EQ(borderRegion(4, 3, clear), std::vector<bool>(12, true));
    EXPECT_EQ(clearBorderConnected(4, 3, clear), clear);
    EXPECT_EQ(borderRegion(4, 3, opaque), std::vector<bool>(12, false));
    EXPECT_EQ(clearBorderConnected(4, 3, opaque), opaque);
    EXPECT_TRUE(borderRegion(4, 3, std::vector<uint8_t>(11)).empty());
}

TEST(AlphaFloodFill, RingsKeepTheirEnclosedCentre) {
    // Transparent border ring, opaque ring, transparent centre.
    std::vector<uint8_t> grid(25, 0);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            grid[r * 5 + c] = 255;
    grid[12] = 0;
    EXPECT_EQ(borderRegion(5, 5, grid), flags({1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    // An island inside the hole survives; the ring joined to the outside is cleared.
    grid[12] = 90;
    grid[7] = 0;
    auto cleared = clearBorderConnected(5, 5, grid);
    std::vector<uint8_t> expected(25, 0);
    EXPECT_EQ(cleared[12], 0);  // joined to the ring through non-zero cells
    std::vector<uint8_t> islandGrid(49, 0);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            islandGrid[r * 7 + c] = 255;
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            islandGrid[r * 7 + c] = 0;
    islandGrid[3 * 7 + 3] = 200;  // camera hole island, not touching the ring
    cleared = clearBorderConnected(7, 7, islandGrid);
    expected.assign(49, 0);
    expected[3 * 7 + 3] = 200;
    EXPECT_EQ(cleared, expected);
}

TEST(AlphaFloodFill, ThresholdsAndDiagonals) {
    // 128 blocks the transparent fill but passes the non-zero one; 127 passes both.
    const std::vector<uint8_t> row{128, 127, 0};
    EXPECT_EQ(borderRegion(3, 1, row), flags({0, 1, 1}));
    EXPECT_EQ(borderRegionNonZero(3, 1, row), flags({1, 1, 0}));

    // The centre's only transparent contact with the outside is diagonal.
    const std::vector<uint8_t> grid{0, 255, 255, 255, 255, 0, 255, 0, 255, 255, 255, 255};
    EXPECT_EQ(borderRegion(4, 3, grid), flags({1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(borderRegion(4, 4, std::vector<uint8_t>{255, 255, 255, 255, 255, 0, 255, 255, 255, 255, 0, 255, 255,
                                                      255, 255, 255}),
              std::vector<bool>(16, false));
}

TEST(AlphaFloodFill, ExplicitSeeds) {
    const std::vector<uint8_t> grid{5, 5, 0, 5};
    EXPECT_EQ(floodFill({0}, 4, 1, grid, [](uint8_t b) { return b != 0; }), flags({1, 1, 0, 0}));
    EXPECT_EQ(floodFill({2}, 4, 1, grid, [](uint8_t b) { return b != 0; }), flags({0, 0, 0, 0}));
}

}  // namespace
}  // namespace mirovan
