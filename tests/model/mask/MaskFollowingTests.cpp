#include "model/mask/MaskFollowing.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

using namespace MaskFollowing;

SmartMaskPrompt boxAt(double t) { return {t, Rect{{0.1, 0.1}, {0.2, 0.2}}, {}, {}}; }
SmartMaskPrompt emptyAt(double t) { return {t, std::nullopt, {}, {}}; }

TEST(MaskFollowingTests, HidingCutsTheMaskOnTheSideTheFixGoverns) {
    MaskRegion mask;
    mask.start = 2;
    mask.end = 8;
    MaskRegion head = mask, tail = mask, inner = mask;
    applyFixResult(tail, "a.smartmask", mask, emptyAt(6), {6, 8}, {2, 8});
    EXPECT_EQ(std::pair(tail.start, tail.end), std::pair(2.0, 6.0));
    applyFixResult(head, "a.smartmask", mask, emptyAt(3), {2, 3 + 1.0 / 60}, {2, 8});
    EXPECT_EQ(std::pair(head.start, head.end), std::pair(3.0, 8.0));
    applyFixResult(inner, "a.smartmask", mask, boxAt(5), {2, 8}, {2, 8});  // a box fix cuts nothing
    EXPECT_EQ(std::pair(inner.start, inner.end), std::pair(2.0, 8.0));
    EXPECT_EQ(inner.shapeFile, "a.smartmask");
}

TEST(MaskFollowingTests, TextFramesAndMargins) {
    const Rect text{{0.3, 0.5}, {0.2, 0.05}};
    const Rect box{{0.295, 0.495}, {0.21, 0.06}};
    const TextMargins margins = textMarginsBetween(box, text);
    EXPECT_NEAR(margins.left, 0.1, 1e-9);
    EXPECT_NEAR(margins.bottom, 0.1, 1e-9);
    const Rect frame = textFrame(text, margins);
    EXPECT_NEAR(frame.width(), 0.21, 1e-9);
    EXPECT_NEAR(frame.minY(), 0.495, 1e-9);
    // Text inside a frame is the inverse, also with the default margins.
    const Rect back = textInFrame(textFrame(text, std::nullopt), std::nullopt);
    EXPECT_NEAR(back.height(), 0.05, 1e-12);
    EXPECT_NEAR(back.minX(), 0.3, 1e-12);
    // Margins wider than a narrow frame leave a sliver of text centred in it, never a
    // negative width.
    const Rect narrow = textInFrame({{0.5, 0.5}, {0.05, 0.17}}, std::nullopt);
    EXPECT_EQ(narrow.width(), kNarrowestText);
    EXPECT_NEAR(narrow.midX(), 0.525, 1e-12);
    // A box far inside the text still gives margins of at least 0.05.
    EXPECT_EQ(textMarginsBetween(text, text).top, 0.05);
}

TEST(MaskFollowingTests, ClickedLinesAndTextBlocks) {
    const std::vector<Rect> lines{{{0.1, 0.1}, {0.3, 0.05}}, {{0.1, 0.16}, {0.3, 0.05}}, {{0.6, 0.8}, {0.2, 0.05}}};
    EXPECT_EQ(textLineAt(std::nullopt, lines, {0.2, 0.12}), 0u);
    EXPECT_EQ(textLineAt(Rect{{0.1, 0.1}, {0.3, 0.06}}, lines, {0.2, 0.18}), 1u);
    // An object far larger than the line's frame is the object, not the text.
    EXPECT_EQ(textLineAt(Rect{{0, 0}, {1, 1}}, lines, {0.2, 0.18}), std::nullopt);
    EXPECT_EQ(textLineAt(std::nullopt, lines, {0.5, 0.5}), std::nullopt);
    EXPECT_EQ(textLineAt(std::nullopt, lines, {0.2, 0.0965}), 0u) << "just outside its box";
    // A tight list, 0.002 between lines: the upper half of a line is that line, not the
    // line above whose grown box reaches into it.
    const std::vector<Rect> tight{{{0.1, 0.1}, {0.3, 0.02}}, {{0.1, 0.122}, {0.3, 0.02}}};
    EXPECT_EQ(textLineAt(std::nullopt, tight, {0.2, 0.123}), 1u);
    EXPECT_EQ(textLineAt(std::nullopt, tight, {0.2, 0.121}), 0u) << "between the lines, the first";

    const auto block = textBlockInBox(lines, {{0.08, 0.08}, {0.34, 0.15}});
    ASSERT_TRUE(block);
    EXPECT_NEAR(block->height(), 0.11, 1e-12);
    EXPECT_FALSE(textBlockInBox(lines, {{0, 0}, {1, 1}}));  // a block is 1 to 3 lines covering the box
}

}  // namespace
}  // namespace mirovan
