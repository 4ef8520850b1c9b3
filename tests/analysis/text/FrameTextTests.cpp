/*
 * Checks the small byte pictures that tell whether a frame or a zone has changed, and the reading
 * of text lines from a frame. Looks are scaled down and forgive small shifts, while a zone's
 * detail keeps every pixel and shows them. Zones and line places are fractions of the whole frame,
 * so the tests turn them into pixels to compare.
 */
#include "analysis/text/FrameText.h"

#include <QPainter>
#include <gtest/gtest.h>

#include "media/scene/GuiApplication.h"

namespace mirovan {
namespace {

TEST(FrameTextTests, LooksCompareByMeanForSameAndByLargestDifferenceForChanged) {
    // With 16 bytes, a single byte changed by 24 gives a mean of 24 / 16 = 1.5, exactly at the
    // limit, while 23 gives 1.4375.
    const Look base(16, 100);
    auto shifted = [&](std::size_t count, int by) {
        Look look = base;
        for (std::size_t i = 0; i < count; ++i)
            look[i] = std::uint8_t(look[i] + by);
        return look;
    };
    struct Case {
        const char* name;
        Look a;
        Look b;
        bool same;
        bool differ;
    };
    // The two questions aren't opposites: a change of one byte by 24 is neither the same nor
    // different, and neither are two empty looks.
    const Case cases[] = {
        {"equal", base, base, true, false},
        {"lengths differ", base, Look(8, 100), false, true},
        {"both empty", {}, {}, false, false},
        {"one byte by exactly 24", base, shifted(1, 24), false, false},  // mean 1.5: not the same
        {"one byte by 25", base, shifted(1, 25), false, true},
        {"mean just below 1.5", base, shifted(1, 23), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksSame(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(looksDiffer(c.a, c.b), c.differ) << c.name;
    }
}

TEST(FrameTextTests, LooksAreTinyThumbnailsOfTheFrameAndOfAZone) {
    QImage frame(400, 800, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter(&frame).fillRect(QRect(0, 400, 400, 400), Qt::black);
    EXPECT_EQ(frameLook(frame).size(), 36u * 80 * 4);
    const Look top = zoneLook(frame, {{0, 0}, {1, 0.5}});
    const Look bottom = zoneLook(frame, {{0, 0.5}, {1, 0.5}});
    ASSERT_EQ(top.size(), 64u * 16 * 4);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_TRUE(looksDiffer(top, bottom));
    // 0.002 of 400 pixels is 0.8 of a pixel.
    EXPECT_TRUE(zoneLook(frame, {{0.5, 0.5}, {0.002, 0.5}}).empty());  // under a pixel wide
    EXPECT_TRUE(frameLook(QImage()).empty());
}

// A bar two pixels further right is the same in the zone's look, but not in its detail.
TEST(FrameTextTests, AZonesDetailShowsAShiftOfAPixelThatItsLookMisses) {
    // A zone's look is 64 pixels wide, so on this frame one of them covers 720 / 64 = 11.25
    // pixels, and a shift of two is mostly averaged away.
    auto withBar = [](int left) {
        QImage frame(720, 800, QImage::Format_RGB32);
        frame.fill(Qt::white);
        QPainter(&frame).fillRect(QRect(left, 300, 400, 4), Qt::black);
        return frame;
    };
    const Rect zone{{0, 0.3}, {1, 0.2}};
    EXPECT_TRUE(looksSame(zoneLook(withBar(60), zone), zoneLook(withBar(62), zone)));
    const Look detail = zoneDetail(withBar(60), zone);
    // One byte a pixel, unscaled: the zone is the full 720 wide and 0.2 of 800 rows high.
    EXPECT_EQ(detail.size(), 720u * 160);
    EXPECT_TRUE(looksDiffer(detail, zoneDetail(withBar(62), zone)));
    EXPECT_FALSE(looksDiffer(detail, zoneDetail(withBar(60), zone)));
    EXPECT_TRUE(zoneDetail(withBar(60), {{0.5, 0.5}, {0.001, 0.5}}).empty());  // under a pixel wide
}

TEST(FrameTextTests, ARegionIsReadAndItsLinesPlacedInTheWholeFrame) {
    // Drawing text with Qt needs the application object, which filling rectangles doesn't.
    test::ensureGuiApplication();
    QImage frame(800, 1200, QImage::Format_RGB32);
    frame.fill(Qt::white);
    const QRect outside(40, 100, 700, 80);
    const QRect inside(440, 900, 340, 80);
    {
        QPainter painter(&frame);
        QFont font("DejaVu Sans");
        font.setPixelSize(40);
        painter.setFont(font);
        painter.drawText(outside, Qt::AlignLeft | Qt::AlignVCenter, "Outside the region");
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, "Order 4471");
    }
    for (bool fast : {true, false}) {
        const auto lines = recognizeTextLines(frame, Rect{{0.5, 0.5}, {0.5, 0.5}}, fast);
        ASSERT_EQ(lines.size(), 1u) << "fast " << fast;
        EXPECT_EQ(lines[0].text, "Order 4471");
        // The text's middle is near row 940, or 0.78 of the frame. Had the place been given within
        // the region, it would be 340 / 600 = 0.57, which lands on row 680, outside the rectangle.
        const QPointF centre(lines[0].rect.midX() * frame.width(), lines[0].rect.midY() * frame.height());
        EXPECT_TRUE(inside.contains(centre.toPoint())) << centre.x() << "," << centre.y();
    }
    const auto whole = recognizeTextLines(frame, std::nullopt, false);
    // Without a region the whole frame is read, which also proves that the other line was readable
    // and was left out above because of its place.
    EXPECT_EQ(whole.size(), 2u);
    EXPECT_TRUE(recognizeTextLines(frame, Rect{{0.5, 0.5}, {0, 0.5}}, true).empty());
}

}  // namespace
}  // namespace mirovan
