#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

#include "media/scene/GuiApplication.h"
#include "media/scene/paint/CaptionPainter.h"

namespace mirovan {
namespace {

// Heavy (800) for the outline and karaoke looks, semibold (600) for the others.
TEST(CaptionPainterTest, FontWeightFollowsTheLook) {
    const std::vector<std::pair<CaptionLook, int>> cases{
        {CaptionLook::outline, 800}, {CaptionLook::karaoke, 800}, {CaptionLook::box, 600}};
    for (const auto& [look, weight] : cases)
        EXPECT_EQ(captionFont(look, 42).weight(), weight) << int(look);
}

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
    // A word wider than the wrap width starts a line and is broken between its letters,
    // each piece as wide as a line allows; the word after it may join its last piece.
    const QFontMetricsF metrics(captionFont(CaptionLook::box, 42));
    // About one and a half lines wide.
    const std::string wide(size_t(1.2 * 820 / metrics.horizontalAdvance(QStringLiteral("W"))), 'W');
    const CaptionLayout wrapped = layoutCaption({"a", wide, "b"}, CaptionLook::box, 1, 0.5, 0.5, output);
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_EQ(wrapped.lines[0], (std::vector<CaptionRun>{{0}}));
    ASSERT_EQ(wrapped.lines[1].size(), 1u);
    const CaptionRun first = wrapped.lines[1][0];
    EXPECT_EQ(first.word, 1);
    EXPECT_EQ(first.start, 0);
    EXPECT_LE(metrics.horizontalAdvance(QString(first.length, 'W')), 0.82 * 1000);
    EXPECT_GT(metrics.horizontalAdvance(QString(first.length + 1, 'W')), 0.82 * 1000);
    EXPECT_EQ(wrapped.lines[2], (std::vector<CaptionRun>{{1, first.length, -1}, {2}}));
    EXPECT_LE(wrapped.box.width(), 0.82 * 1000 + 1.4 * 42 + 1e-6);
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

// A caption of any length draws a picture no larger than the frame: a word wider than a
// line is broken between its characters, and lines past the frame's height are left out.
TEST(CaptionPainterTest, AnyCaptionFitsTheFrame) {
    test::ensureGuiApplication();
    const QSize output(640, 360);
    std::vector<std::string> manyWords;
    for (int i = 0; i < 20000; ++i)
        manyWords.push_back("word" + std::to_string(i));
    std::string clustered(4000, 'W');
    for (int i = 0; i < 500; ++i)
        clustered += "e\u0301\U0001F600";  // accented letters and emoji: clusters of several code units
    const struct {
        const char* what;
        std::vector<std::string> words;
    } cases[] = {
        {"one long word", {std::string(20000, 'W')}},
        {"a long word between short ones", {"a", std::string(3000, 'm'), "b"}},
        {"many words", manyWords},
        {"long words of wide clusters", {clustered}},
    };
    for (const auto& c : cases) {
        const CaptionLayout layout = layoutCaption(c.words, CaptionLook::shadow, 1.5, 0.12, 0.5, output);
        EXPECT_LE(layout.box.width(), output.width() - 8 + 1e-6) << c.what;
        EXPECT_LE(layout.box.height(), output.height() - 8 + 1e-6) << c.what;
        const CaptionImage image = renderCaption(
            {c.words, int(c.words.size()), 0, CaptionLook::outline, 1.5, 0.12, 0.5, output.width(), output.height()});
        const int margin = int(std::ceil(image.fontSize)) + 3;
        EXPECT_LE(image.image.width(), output.width() + 2 * margin) << c.what;
        EXPECT_LE(image.image.height(), output.height() + 2 * margin) << c.what;
    }
}

}  // namespace
}  // namespace mirovan
