/*
 * Checks the aspect menu from its plain values up to the live control: labels and glyph sizes,
 * then the painted glyph measured from its pixels, then opening, picking and closing. The control
 * holds no colour of truth itself: it reads the value through one callback and writes through
 * another, so the test owns the value and can change it unseen until refresh().
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "fakes/TestApplication.h"
#include "ui/CanvasAspectMenu.h"

namespace mirovan {
namespace {

TEST(CanvasAspectMenu, LabelsAndGlyphSizesFollowTheAspects) {
    const std::pair<CanvasAspect, QString> labels[] = {{CanvasAspect::free, "Any Size"},
                                                       {CanvasAspect::widescreen, "16:9"},
                                                       {CanvasAspect::portrait, "9:16"},
                                                       {CanvasAspect::square, "1:1"},
                                                       {CanvasAspect::classic, "4:3"}};
    for (const auto& [aspect, label] : labels)
        EXPECT_EQ(canvasAspectLabel(aspect), label);
    EXPECT_EQ(aspectGlyphSize(CanvasAspect::portrait), QSizeF(9, 16));
    // The longer side is 16, so 4:3 becomes 16 by 12.
    EXPECT_EQ(aspectGlyphSize(CanvasAspect::classic), QSizeF(16, 12));
    EXPECT_EQ(aspectGlyphSize(CanvasAspect::widescreen), QSizeF(16, 9));
}

// The glyph's ink, drawn in an 18-point box at 4 pixels per point: its bounding box in
// points, and how many of the pixels on its outline carry ink.
struct GlyphInk {
    QRectF bounds;
    double inkedOutline = 0;
};

GlyphInk inkOf(CanvasAspect aspect) {
    // 18 points at 4 pixels each make 72 pixels a side.
    QImage image(72, 72, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(4, 4);
    paintAspectGlyph(painter, QRectF(0, 0, 18, 18), aspect, Qt::black);
    painter.end();
    // The limits start crossed over, so the first inked pixel sets all four of them.
    int left = 72, top = 72, right = -1, bottom = -1;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    // Along the middle of the top edge's stroke, away from the corners.
    const int row = top + 2;
    // The 12 pixels left out at each end are 3 points. An edge too short for that leaves count at
    // 0, and the share is then given as 0 instead of dividing by it.
    int inked = 0, count = 0;
    for (int x = left + 12; x <= right - 12; ++x, ++count)
        inked += qAlpha(image.pixel(x, row)) > 128;
    // The + 1 counts both end pixels: ink from 4 to 67 is 64 pixels, or 16 points.
    return {QRectF(left / 4.0, top / 4.0, (right - left + 1) / 4.0, (bottom - top + 1) / 4.0),
            count ? double(inked) / count : 0};
}

TEST(CanvasAspectMenu, GlyphsAreCentredOutlinesAndOnlyAnySizeIsDashed) {
    for (CanvasAspect aspect : kCanvasAspectsInMenuOrder) {
        const GlyphInk ink = inkOf(aspect);
        const QSizeF size = aspectGlyphSize(aspect);
        // The stroke lies inside the glyph's frame.
        EXPECT_NEAR(ink.bounds.width(), size.width(), 0.5) << canvasAspectLabel(aspect).toStdString();
        EXPECT_NEAR(ink.bounds.height(), size.height(), 0.5);
        // 9 is the middle of the 18-point box.
        EXPECT_NEAR(ink.bounds.center().x(), 9, 0.3);
        EXPECT_NEAR(ink.bounds.center().y(), 9, 0.3);
        // The gaps between dashes lower the inked share, while a solid edge inks nearly all of the
        // sampled row.
        if (aspect == CanvasAspect::free)
            EXPECT_LT(ink.inkedOutline, 0.75);
        else
            EXPECT_GT(ink.inkedOutline, 0.95);
    }
}

TEST(CanvasAspectMenu, PickingARowWritesTheValueEvenWhenUnchangedAndCloses) {
    apptest::ensureApplication();
    CanvasAspect value = CanvasAspect::free;
    std::vector<CanvasAspect> writes;
    // The writer updates value as well as the list, so the menu's next read sees the pick.
    CanvasAspectMenu menu([&] { return value; }, [&](CanvasAspect aspect) { writes.push_back(value = aspect); });
    EXPECT_EQ(menu.text(), "Any Size");
    menu.click();
    ASSERT_TRUE(menu.isPresented());
    // The rows are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(menu.rows().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(menu.rows()[i]->aspect(), kCanvasAspectsInMenuOrder[i]);
        EXPECT_EQ(menu.rows()[i]->isSelected(), i == 0);
    }
    menu.rows()[0]->click();
    EXPECT_FALSE(menu.isPresented());
    EXPECT_EQ(writes, std::vector{CanvasAspect::free});

    menu.click();
    menu.rows()[2]->click();
    EXPECT_EQ(value, CanvasAspect::portrait);
    EXPECT_EQ(menu.text(), "9:16");
    // A change made elsewhere shows after a refresh.
    value = CanvasAspect::classic;
    menu.refresh();
    EXPECT_EQ(menu.text(), "4:3");
    menu.click();
    EXPECT_TRUE(menu.rows()[4]->isSelected());
    menu.click();  // a second click closes it
    EXPECT_FALSE(menu.isPresented());
}

}  // namespace
}  // namespace mirovan
