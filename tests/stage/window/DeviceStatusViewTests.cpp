/*
 * Checks, through one table of states, which dot colour, title and help text a device state turns
 * into. The text is computed from a state and a palette alone, so no widget is built.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "fakes/TestApplication.h"
#include "stage/window/DeviceStatusView.h"

namespace mirovan {
namespace {

using State = DeviceViewerModel::State;

TEST(DeviceStatusText, EachStateHasItsDotTitleAndTooltip) {
    apptest::ensureApplication();
    // The same palette supplies the expected grey and goes into the call, so the idle row holds
    // under whatever theme the test runs with.
    const QPalette palette = QApplication::palette();
    const QColor grey = palette.color(QPalette::PlaceholderText);
    const QString looking = "Looking for a phone", overUSB = "Connect an Android phone over USB";
    struct Case {
        State state;
        QColor dot;
        QString title, help;
    };
    // Idle and searching share title and help, so the dot alone tells them apart. Markup in a
    // phone's name must come through unchanged.
    const Case cases[] = {
        {State::connecting("Starting the picture"), QColor(255, 149, 0), "Connecting", "Starting the picture"},
        {State::connecting(""), QColor(255, 149, 0), "Connecting", ""},
        {State::streaming("Pixel 8 <b>Pro</b>"), QColor(52, 199, 89), "Pixel 8 <b>Pro</b>", "Connected over USB"},
        {State::failed("adb is gone."), QColor(255, 59, 48), "Can't connect", "adb is gone."},
        {State::idle(), grey, looking, overUSB},
        {State::searching(), QColor(255, 149, 0), looking, overUSB},
        {State::waiting(), QColor(255, 149, 0), "Connect a phone",
         "Android: plug in with USB debugging on.\niPhone: plug in, tap Trust, pick it in the menu."},
    };
    for (const Case& c : cases) {
        const DeviceStatusText text = DeviceStatusText::of(c.state, palette);
        EXPECT_EQ(text.dot, c.dot) << c.title.toStdString();
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.help, c.help);
    }
}

}  // namespace
}  // namespace mirovan
