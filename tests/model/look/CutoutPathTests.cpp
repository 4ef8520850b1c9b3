/*
 * Checks how a cutout spec is split into tokens and reduced to the rectangle around its path, or
 * to nothing when it holds no complete point.
 */
#include <gtest/gtest.h>

#include "model/look/CutoutPath.h"

namespace mirovan {
namespace {

TEST(CutoutPath, Tokens) {
    // A minus starts a new number unless it follows an exponent's e.
    EXPECT_EQ(tokenizeCutoutSpec("M0,-24h10e-1"), (std::vector<std::string>{"M", "0", "-24", "h", "10e-1"}));
    EXPECT_EQ(tokenizeCutoutSpec("1-2 1e-5E"), (std::vector<std::string>{"1", "-2", "1e-5", "E"}));
}

TEST(CutoutPath, Bounds) {
    struct Case {
        const char* spec;
        std::optional<Rect> bounds;
    };
    // Curves count their control points, so the C and Q case reaches y -2 and x 8. The two half
    // circles around (0, 40) span y 5 to 75. An unknown letter ends the path but keeps the bounds
    // so far.
    const Case cases[] = {
        {"", std::nullopt},
        {" ,, ", std::nullopt},
        {"10 20 30 40", Rect{{10, 20}, {20, 20}}},
        {"M 0,0 h -50 v 60 h 100 v -60 z", Rect{{-50, 0}, {100, 60}}},
        {"M -35,40 a 35,35 0 1 0 70,0 a 35,35 0 1 0 -70,0 Z", Rect{{-35, 5}, {70, 70}}},
        {"M 10 10 z l 5 5", Rect{{10, 10}, {5, 5}}},  // relative after z starts at the subpath
        {"M 5 5", Rect{{5, 5}, {0, 0}}},
        {"M 10", std::nullopt},
        {"M 0 0 L 4 4 X 9 9", Rect{{0, 0}, {4, 4}}},
        {"M 0 0 C 1 -2 3 4 2 2 Q 8 1 6 0", Rect{{0, -2}, {8, 6}}},
        {"M 0 0 L 1e-400 5", Rect{{0, 0}, {0, 5}}},  // read like the skin layouts read it
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutoutPathFromSpec(c.spec), c.bounds) << c.spec;
}

}  // namespace
}  // namespace mirovan
