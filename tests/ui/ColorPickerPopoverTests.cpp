#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "fakes/TestApplication.h"
#include "ui/ColorPickerPopover.h"

namespace mirovan {
namespace {

void pressAt(QWidget& widget, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

TEST(ColorPickerPopover, ThePadSliderAndHexFieldEditTheCallersColour) {
    apptest::ensureApplication();
    RGBAColor selection{1, 0, 0, 1};
    ColorPickerPopover picker([&] { return selection; }, [&](const RGBAColor& c) { selection = c; });
    picker.show();
    EXPECT_EQ(picker.hexField().text(), "FF0000");
    EXPECT_EQ(picker.swatches().size(), 24u);

    // Half-way across the hue track: cyan, the thumb's centre being 8 points in from each end.
    pressAt(picker.hueSlider(), {8 + (232 - 16) * 0.5, 8});
    EXPECT_EQ(picker.hexField().text(), "00FFFF");
    // The bottom of the square is black, whatever the saturation.
    pressAt(picker.pad(), {116, 120});
    EXPECT_EQ(selection.hex(), "000000");
    EXPECT_NEAR(picker.state().color().hue, 0.5, 1e-9);
    pressAt(picker.pad(), {232, 0});
    EXPECT_EQ(selection.hex(), "00FFFF");

    picker.hexField().setText("#34c759");
    emit picker.hexField().textEdited(picker.hexField().text());
    emit picker.hexField().returnPressed();
    EXPECT_EQ(picker.hexField().text(), "34C759");
    EXPECT_EQ(selection.hex(), "34C759");

    // A drawn thumb sits where the hue says: sample the pure hue at its centre.
    const QImage slider = picker.hueSlider().grab().toImage();
    const double x = 8 + (232 - 16) * picker.state().color().hue;
    const QColor thumb = slider.pixelColor(int(x * slider.devicePixelRatio()), int(8 * slider.devicePixelRatio()));
    const QColor expected = QColor::fromRgbF(float(HSBColor{picker.state().color().hue, 1, 1}.rgba().red),
                                             float(HSBColor{picker.state().color().hue, 1, 1}.rgba().green),
                                             float(HSBColor{picker.state().color().hue, 1, 1}.rgba().blue));
    EXPECT_NEAR(thumb.red(), expected.red(), 3);
    EXPECT_NEAR(thumb.green(), expected.green(), 3);
    EXPECT_NEAR(thumb.blue(), expected.blue(), 3);
}

}  // namespace
}  // namespace mirovan
