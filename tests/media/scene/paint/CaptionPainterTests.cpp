#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "media/scene/GuiApplication.h"
#include "media/scene/paint/CaptionPainter.h"

namespace mirovan {
namespace {

TEST(CaptionPainterTest, LayoutEdgeCases) {
    test::ensureGuiApplication();
    const QSize output(1000, 1000);
    // No words: one empty line inside its padding.
    const CaptionLayout empty = layoutCaption({}, CaptionLook::box, 1, 0.5, 0.5, output);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_NEAR(empty.fontSize, 42, 1e-9);
    EXPECT_NEAR(empty.box.width(), 1.4 * 42, 1e-9);
    EXPECT_NEAR(empty.box.height(), empty.lineHeight + 0.7 * 42, 1e-9);
    // The outline look is 1.15 times larger.
    EXPECT_NEAR(layoutCaption({"a"}, CaptionLook::outline, 1, 0.5, 0.5, output).fontSize, 42 * 1.15, 1e-9);
    // At position 0 the box sits 4 pixels above the bottom edge.
    EXPECT_NEAR(layoutCaption({"a"}, CaptionLook::box, 1, 0, 0.5, output).box.bottom(), 996, 1e-9);
    // A word wider than the wrap width sits alone on its line.
    const std::string wide(80, 'W');
    const CaptionLayout wrapped = layoutCaption({"a", wide, "b"}, CaptionLook::box, 1, 0.5, 0.5, output);
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_EQ(wrapped.lines[1], std::vector<int>{1});
    EXPECT_GT(wrapped.box.width(), 0.82 * 1000);
}

TEST(CaptionPainterTest, TheBoxGrowsWithTheRevealedWords) {
    test::ensureGuiApplication();
    CaptionImageKey key{
        {"one", "two", "three", "four", "five"}, 2, std::nullopt, CaptionLook::box, 1, 0.5, 0.5, 1000, 1000};
    const CaptionImage partial = renderCaption(key);
    key.shownWords = 5;
    const CaptionImage whole = renderCaption(key);
    EXPECT_EQ(partial.box, whole.box);  // the reported box is always the full one
    // Right of the revealed words the partial caption has no box.
    const QPoint right = QPointF(whole.box.right() - 10, whole.box.center().y()).toPoint();
    EXPECT_EQ(qAlpha(partial.image.pixel(right - partial.origin)), 0);
    EXPECT_NEAR(qAlpha(whole.image.pixel(right - whole.origin)), int(0.62 * 255 + 0.5), 1);
    key.shownWords = 0;
    EXPECT_EQ(qAlpha(renderCaption(key).image.pixel(right - partial.origin)), 0);
}

TEST(CaptionPainterTest, TheCacheEvictsTheOldestInsertion) {
    test::ensureGuiApplication();
    auto& cache = CaptionImageCache::shared();
    const auto keyFor = [](int i) {
        return CaptionImageKey{{"w" + std::to_string(i)}, 1, std::nullopt, CaptionLook::shadow, 1, 0.5, 0.5, 200, 200};
    };
    const CaptionImage first = cache.image(keyFor(0));
    for (int i = 1; i < 24; ++i)
        cache.image(keyFor(i));
    EXPECT_EQ(cache.image(keyFor(0)).image.cacheKey(), first.image.cacheKey());
    cache.image(keyFor(24));
    EXPECT_NE(cache.image(keyFor(0)).image.cacheKey(), first.image.cacheKey());
}

}  // namespace
}  // namespace mirovan
