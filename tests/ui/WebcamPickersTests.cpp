#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include "fakes/TestApplication.h"
#include "ui/SegmentedPicker.h"
#include "ui/WebcamPickers.h"

namespace mirovan {
namespace {

// The box of pixels the preview covers, at least half opaque.
QRect coveredBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(WebcamPickers, PreviewsKeepTheShapesAspectInsideTheirSquare) {
    apptest::ensureApplication();
    for (const auto& entry : EnumTexts<WebcamShape>::table) {
        SCOPED_TRACE(entry.text);
        const QRect box = coveredBox(webcamShapePreview(entry.value, 32, 2));
        const double aspect = entry.value == WebcamShape::landscape ? 4.0 / 3
                              : entry.value == WebcamShape::pill    ? 16.0 / 9
                                                                    : 1.0;
        EXPECT_NEAR(double(box.width()) / box.height(), aspect, 0.06);
        // The longer side fills the 32-point square, centred.
        EXPECT_GE(std::max(box.width(), box.height()), 60);
        EXPECT_NEAR(box.center().x(), 32, 1.5);
        EXPECT_NEAR(box.center().y(), 32, 1.5);
    }
    // A circle is cut at its corners; a square's corners are rounded less than the circle's.
    const QImage circle = webcamShapePreview(WebcamShape::circle, 32);
    const QImage square = webcamShapePreview(WebcamShape::rounded, 32);
    EXPECT_EQ(qAlpha(circle.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(square.pixel(4, 4)), 255);
    // The fill runs from the light blue at the top left to the violet at the bottom right.
    const QColor light = square.pixelColor(3, 3), dark = square.pixelColor(28, 28);
    EXPECT_NEAR(light.redF(), 0.55, 0.05);
    EXPECT_NEAR(dark.redF(), 0.36, 0.05);
    EXPECT_NEAR(dark.greenF(), 0.30, 0.05);
}

TEST(WebcamPickers, TheGridMarksTheChosenShapeAndWritesOnlyOnAClick) {
    apptest::ensureApplication();
    WebcamShape shape = WebcamShape::burst;
    int writes = 0;
    WebcamShapePicker picker([&] { return shape; }, [&](WebcamShape chosen) { shape = chosen, ++writes; });
    picker.show();
    EXPECT_EQ(picker.tile(WebcamShape::burst)->text(), QStringLiteral("Sunny"));
    EXPECT_EQ(picker.tile(WebcamShape::flower)->text(), QStringLiteral("Clover 8"));
    // Four to a row: the fifth tile starts the second row under the first.
    EXPECT_EQ(picker.tile(WebcamShape::cookie)->geometry().center().x(),
              picker.tile(WebcamShape::circle)->geometry().center().x());
    EXPECT_GT(picker.tile(WebcamShape::cookie)->y(), picker.tile(WebcamShape::circle)->y());

    const QColor accent = picker.palette().color(QPalette::Highlight);
    auto ringColour = [&](WebcamShape of) {
        WebcamShapeTile* tile = picker.tile(of);
        const QImage shot = tile->grab().toImage();
        // The middle of the plate's left edge, inside the 2-point stroke.
        const int left = (tile->width() - WebcamShapeTile::plate.width()) / 2 + 1;
        return shot.pixelColor(QPoint(left, WebcamShapeTile::plate.height() / 2) * shot.devicePixelRatio());
    };
    int ringed = 0;
    for (const auto& entry : EnumTexts<WebcamShape>::table)
        ringed += ringColour(entry.value) == accent;
    EXPECT_EQ(ringed, 1);
    EXPECT_EQ(ringColour(WebcamShape::burst), accent);
    EXPECT_EQ(writes, 0);

    picker.tile(WebcamShape::pill)->click();
    EXPECT_EQ(shape, WebcamShape::pill);
    picker.refresh();
    EXPECT_TRUE(picker.tile(WebcamShape::pill)->isSelected());
    EXPECT_FALSE(picker.tile(WebcamShape::burst)->isSelected());
    // The tile's size does not change with its selection.
    EXPECT_EQ(picker.tile(WebcamShape::pill)->size(), picker.tile(WebcamShape::burst)->size());
    picker.tile(WebcamShape::pill)->click();
    EXPECT_EQ(writes, 2);
}

TEST(WebcamPickers, SizeShowsTheNearestPresetAndKeepsAnOddSizeUntilChosen) {
    struct Case {
        double stored, shown;
    };
    for (const Case& c : {Case{0.2, 0.18}, {0.4, 0.36}, {0.6, 0.48}, {0.1, 0.18}, {0.22, 0.18}, {0.31, 0.26}})
        EXPECT_DOUBLE_EQ(WebcamSizePicker::nearestPreset(c.stored), c.shown) << c.stored;

    apptest::ensureApplication();
    double size = 0.4;
    WebcamSizePicker picker([&] { return size; }, [&](double chosen) { size = chosen; });
    EXPECT_EQ(picker.segments().chosen(), 2);
    EXPECT_EQ(picker.segments().segment(2)->text(), QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(size, 0.4);
    picker.segments().segment(3)->click();
    EXPECT_DOUBLE_EQ(size, 0.48);
}

TEST(WebcamPickers, StyleSegmentsSetBorderAndShadowTogether) {
    struct Case {
        bool border, shadow;
        int index;
    };
    for (const Case& c : {Case{false, false, 0}, {false, true, 1}, {true, true, 2}, {true, false, 2}}) {
        WebcamBubble bubble;
        bubble.hasBorder = c.border, bubble.hasShadow = c.shadow;
        EXPECT_EQ(WebcamStylePicker::styleIndex(bubble), c.index);
    }

    apptest::ensureApplication();
    WebcamBubble bubble;
    bubble.hasBorder = true, bubble.hasShadow = false, bubble.size = 0.3, bubble.shape = WebcamShape::pixel;
    int writes = 0;
    WebcamStylePicker picker([&] { return bubble; }, [&](const WebcamBubble& b) { bubble = b, ++writes; });
    EXPECT_EQ(picker.segments().chosen(), 2);
    picker.segments().segment(2)->click();  // "Border" again brings its shadow
    EXPECT_TRUE(bubble.hasBorder && bubble.hasShadow);
    picker.segments().segment(1)->click();
    EXPECT_TRUE(!bubble.hasBorder && bubble.hasShadow);
    picker.segments().segment(0)->click();
    EXPECT_TRUE(!bubble.hasBorder && !bubble.hasShadow);
    EXPECT_EQ(writes, 3);
    // The rest of the bubble is written back as it was.
    EXPECT_EQ(bubble.shape, WebcamShape::pixel);
    EXPECT_DOUBLE_EQ(bubble.size, 0.3);
}

}  // namespace
}  // namespace mirovan
