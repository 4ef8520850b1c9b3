/*
 * Checks what the status view says for each connection state, how it scales to the screen it
 * covers, and which buttons it offers. The scale and the wording come from plain functions, tested
 * without a window. The other tests build a real view, give it a state through setStatus, and then
 * read its button rectangles, send it clicks or look at grabbed pixels. Those tests need the
 * application object before any widget is made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

#include "fakes/TestApplication.h"
#include "stage/canvas/ScreenStatusView.h"

namespace mirovan {
namespace {

using State = DeviceViewerModel::State;

TEST(ScreenStatusView, ContentScalesToTheScreenItCovers) {
    struct Case {
        QSizeF screen;
        double scale;
    };
    // These cases fit the smaller of the short side and the long side / 2.2, taken as at least 1
    // and divided by 360. 360 × 360 gives 360 / 2.2 = 163.6, so the long side decides; 300 × 800
    // gives 363.6 against 300, so the short side does. Turning the screen changes nothing, and an
    // empty one still gets a scale above zero.
    for (const Case& c : {Case{{360, 792}, 1}, {{720, 1584}, 2}, {{1584, 720}, 2}, {{360, 360}, 360 / 2.2 / 360},
                          {{300, 800}, 300.0 / 360}, {{0, 0}, 1.0 / 360}})
        EXPECT_NEAR(screenContentScale(c.screen), c.scale, 1e-9) << c.screen.width() << "x" << c.screen.height();
}

TEST(ScreenStatusView, EachStateSaysWhatIsHappening) {
    struct Case {
        State state;
        const char* symbol;
        const char* title;
        const char* subtitle;
        bool failure;
    };
    // A connecting detail or a failure message becomes the subtitle, while a streaming phone's
    // name becomes the title. Idle and searching read the same.
    const Case cases[] = {
        {State::connecting("Starting adb"), "antenna.radiowaves.left.and.right", "Connecting", "Starting adb", false},
        {State::streaming("Pixel 8"), "smartphone", "Pixel 8", "Connected over USB", false},
        {State::failed("adb is missing."), "exclamationmark.triangle", "Can't connect", "adb is missing.", true},
        {State::idle(), "cable.connector", "Looking for a phone", "Connect an Android phone over USB", false},
        {State::searching(), "cable.connector", "Looking for a phone", "Connect an Android phone over USB", false},
        {State::waiting(), "cable.connector", "Connect a phone",
         "Android: plug in with USB debugging on.\niPhone: plug in, tap Trust, pick it in the menu.", false},
    };
    for (const Case& c : cases) {
        const ScreenStatusText text = ScreenStatusText::of(c.state);
        EXPECT_EQ(text.symbol, c.symbol);
        EXPECT_EQ(text.title, QString::fromUtf8(c.title));
        EXPECT_EQ(text.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(text.isFailure, c.failure);
    }
    EXPECT_EQ(androidSetupStepLine(AndroidSetupStep::plugIn),
              QStringLiteral("Step 1 of 3: Plug in your phone with a USB cable"));
    EXPECT_EQ(androidSetupStepLine(AndroidSetupStep::allowComputer), QStringLiteral("Step 3 of 3: Tap Allow on the phone"));
}

void clickAt(QWidget& widget, QPointF at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // After the release no button is held, so the held buttons are empty while the event still
        // names the left one as its cause.
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // Delivered before the call returns, so a test can read its counters straight after a
        // click.
        QApplication::sendEvent(&widget, &event);
    }
}

TEST(ScreenStatusView, TryAgainOnlyAfterAFailureAndSetUpOnlyWhileWaiting) {
    apptest::ensureApplication();
    int retries = 0, setups = 0, choices = 0;
    // All three callbacks have the same shape, so a mix-up in their order would compile; the
    // separate counters show it.
    ScreenStatusView view([&] { ++retries; }, [&] { ++setups; }, [&] { ++choices; });
    view.resize(360, 792);
    view.show();

    view.setStatus(State::connecting("Starting"), AndroidSetupStep::enableDebugging);
    EXPECT_FALSE(view.showsSetup());  // a step counts only while waiting
    EXPECT_TRUE(view.retryButtonRect().isEmpty());

    view.setStatus(State::failed("No adb"), std::nullopt);
    const QRectF retry = view.retryButtonRect();
    ASSERT_FALSE(retry.isEmpty());
    EXPECT_NEAR(retry.height(), 28, 1e-9);  // scale 1 on a 360-point screen
    EXPECT_NEAR(retry.center().x(), 180, 1);
    // The button is drawn where it takes clicks: its capsule is lighter than the black.
    const QImage shot = view.grab().toImage();
    // Two points below the top edge, at mid-width, lies inside the capsule but above its label.
    // The grab is in device pixels, hence the ratio.
    EXPECT_GT(shot.pixelColor((retry.topLeft() + QPointF(retry.width() / 2, 2)).toPoint() * shot.devicePixelRatio())
                  .lightness(),
              20);
    clickAt(view, retry.center());
    // A click in the corner, outside the button, must leave the count at one.
    clickAt(view, QPointF(5, 5));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(view.offersServerFile());
    EXPECT_TRUE(view.serverFileButtonRect().isEmpty());

    // A server file at fault: its problem is the message, and the file can be chosen
    // left of "Try Again", the two centred as one row.
    view.setStatus(State::failed("Mirovan needs the scrcpy server 4.1 file"), std::nullopt,
                   std::string("notes.txt is not the scrcpy server: it is not a zip archive."));
    // The file's problem takes the place of the failure's own message.
    EXPECT_EQ(view.text().subtitle, "notes.txt is not the scrcpy server: it is not a zip archive.");
    const QRectF choose = view.serverFileButtonRect(), retryBeside = view.retryButtonRect();
    ASSERT_FALSE(choose.isEmpty());
    EXPECT_NEAR(retryBeside.left() - choose.right(), 8, 1e-9);
    EXPECT_NEAR((choose.left() + retryBeside.right()) / 2, 180, 1);
    EXPECT_GT(choose.width(), retryBeside.width());
    clickAt(view, choose.center());
    EXPECT_EQ(choices, 1);
    // Still one: the click on the file button did not reach the button beside it.
    EXPECT_EQ(retries, 1);
    view.setStatus(State::connecting("Starting"), std::nullopt, std::string("no server"));
    EXPECT_FALSE(view.offersServerFile()) << "offered only once connecting failed";

    view.setStatus(State::waiting(), AndroidSetupStep::enableDebugging);
    EXPECT_TRUE(view.showsSetup());
    EXPECT_TRUE(view.retryButtonRect().isEmpty());
    clickAt(view, view.setupButtonRect().center());
    EXPECT_EQ(setups, 1);

    // On a screen twice as large everything is twice as large.
    view.resize(720, 1584);
    // The state set before the resize still holds; 68 is 34 points at scale 2.
    EXPECT_NEAR(view.setupButtonRect().height(), 68, 1e-9);
}

TEST(ScreenStatusView, TheGlowReaches260PointsOnAnyScreen) {
    apptest::ensureApplication();
    ScreenStatusView view([] {}, [] {}, [] {});
    view.resize(720, 1584);  // content at twice its size
    view.setStatus(State::connecting("Starting"), std::nullopt);
    const QImage shot = view.grab().toImage();
    // Along the diagonal towards the bottom left, clear of the centred content.
    const auto at = [&](double distance) {
        // Dividing by √2 makes the offset exactly `distance` long: 130 moves about 92 points left
        // and 92 down.
        const QPointF point = QPointF(360, 792) + QPointF(-distance, distance) / std::sqrt(2.0);
        return shot.pixelColor((point * shot.devicePixelRatio()).toPoint());
    };
    EXPECT_NE(at(130), QColor(Qt::black));
    // Had the glow doubled with the content it would reach 520 points, and this pixel would be
    // lit.
    EXPECT_EQ(at(280), QColor(Qt::black));
}

}  // namespace
}  // namespace mirovan
