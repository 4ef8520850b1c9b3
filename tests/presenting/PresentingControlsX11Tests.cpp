/*
 * Drives the presenting windows with real pointer input from xdotool and judges them by pixels
 * grabbed from the X server as well as by widget state. The fixture covers the primary screen with
 * a plain green window; each test then presents in a window or floats the phone on the shared
 * stage, waits until the panel is exposed, and only then clicks or grabs. Two clocks are in play:
 * pumpUntil runs the real event loop, while executor.advance moves the stage's own clock, and the
 * collapse animation needs both. On a platform other than xcb the tests are skipped.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "fakes/X11TestInput.h"
#include "media/recording/CaptureDevices.h"
#include "model/look/CameraSpring.h"
#include "platform/core/InMemorySettingsStore.h"
#include "presenting/FloatingCameraSection.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "presenting/PresenterPill.h"
#include "presenting/PresenterPillController.h"
#include "presenting/PresenterPillPanel.h"
#include "presenting/PresenterShotsMenu.h"
#include "presenting/SavedPanelFrame.h"
#include "stage/window/StageCameraControls.h"
#include "ui/ChildrenOfType.h"
#include "ui/GlassControlBar.h"
#include "ui/WebcamPickers.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

// With --sync xdotool returns only once the pointer has moved, so a button press sent next lands
// on this point and not on the old one.
QStringList at(QPoint point) { return {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())}; }

void clickAt(QPoint point) {
    xdotool(at(point));
    xdotool({"click", "1"});
}

void clickOn(const QWidget& widget) { clickAt(widget.mapToGlobal(widget.rect().center())); }

// qGray weighs green most, (11r + 16g + 5b) / 32, so the green desktop (0, 160, 80) reads as 92:
// above the 60 that counts as dark below and well under the 200 that counts as light.
int luminance(QColor colour) { return qGray(colour.rgb()); }

// The part of the screen a widget covers, as the X server shows it.
QImage onScreen(const QWidget& widget) {
    // Window 0 is the whole desktop, so the grab holds whatever is on top at that place. The
    // widget has to be raised and painted first, or the picture shows something else.
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `picture` stand out from `background` by more than `by` in grey.
int pixelsStandingOut(const QImage& picture, QColor background, int by) {
    // The difference counts in both directions and must exceed `by`: with a background of grey 30
    // and `by` 100, a pixel counts from 131 up.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (std::abs(luminance(picture.pixelColor(x, y)) - luminance(background)) > by)
                ++count;
    return count;
}

// A camera whose name is longer than the floating settings are wide.
class LongNamedCamera final : public CaptureDevices {
public:
    std::vector<CameraDevice> cameras() override {
        return {{"usb-0000:00:14.0-1.2", "HD Pro Webcam C920 (usb-0000:00:14.0-1.2) Integrated Microphone"}};
    }
    // The camera can be listed but not opened; the tests use its name for the layout and need no
    // pictures.
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
    std::unique_ptr<CameraCapture> makeCamera(const std::string&) override { return nullptr; }
};

// The presenting windows on a real X display over a plain window of one colour, with the
// settings a launch keeps.
class PresentingControlsX11Test : public presentingtest::PresentationFixture {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, though the stage and the controller
        // have been built by then as members.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        below.setWindowFlag(Qt::FramelessWindowHint);
        below.setAutoFillBackground(true);
        below.setPalette(QPalette(QColor(0, 160, 80)));
        below.setGeometry(QGuiApplication::primaryScreen()->geometry());
        below.show();
        // The backdrop must be on screen before a panel is shown over it, as the pixel checks
        // compare against its green. A failure here also stops the test body.
        ASSERT_TRUE(pumpUntil([&] { return below.windowHandle() && below.windowHandle()->isExposed(); }));
    }

    // Runs while `stage` is being initialised, so it may use only the base fixture and members
    // declared before `stage`. Each stage built from it points at the same settings store, which
    // is how a second stage finds what the first one kept.
    StageModel::Services keptServices() {
        StageModel::Services kept = services(longNamedCamera);
        kept.settings = &settings;
        return kept;
    }

    // isVisible() turns true as soon as a widget is shown, before the server has put it on screen,
    // and the window handle is null until a native window exists. Only an exposed window can be
    // grabbed or clicked.
    static bool exposed(const QWidget& window) {
        return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
    }

    // Declaration order matters: the camera is handed to the stage and the stage to the
    // controller, so each is made before its user and destroyed after it.
    QWidget below;
    LongNamedCamera longNamedCamera;
    StageModel stage{keptServices()};
    PresentationController presentation{stage};
};

TEST_F(PresentingControlsX11Test, ThePillReadsLightOnItsDarkCapsuleAndEveryButtonDrawsItsSymbol) {
    appearance.update([](Appearance& look) { look.shots[0] = Shot{1.5, {0.5, 0.5}, {}, 0.8}; });
    stage.presentInWindow();
    ASSERT_NE(presentation.presenterPill(), nullptr);
    PresenterPillPanel& panel = presentation.presenterPill()->panel();
    PresenterPill* pill = &presentation.presenterPill()->pill();
    ASSERT_TRUE(pumpUntil([&] { return exposed(panel); }));
    panel.raise();
    // A condition that is never true makes this a plain wait: the event loop runs for the full 300
    // ms so that raising and painting reach the screen before the grab.
    pumpUntil([] { return false; }, 300ms);

    // "Presenting": light glyphs on the dark capsule.
    const QImage word = onScreen(pill->wordLabel());
    // Both start at the opposite extreme, so the first pixel replaces them.
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < word.height(); ++y)
        for (int x = 0; x < word.width(); ++x) {
            lightest = std::max(lightest, luminance(word.pixelColor(x, y)));
            darkest = std::min(darkest, luminance(word.pixelColor(x, y)));
        }
    // Both ends are needed: a label without text has no light pixel, and one drawn straight on the
    // desktop has a corner of grey 92, not under 60.
    EXPECT_GT(lightest, 200);
    EXPECT_LT(darkest, 60);
    EXPECT_LT(luminance(word.pixelColor(0, 0)), 60) << "the capsule behind the text is dark";

    // The label's corner lies outside the glyphs and gives the capsule's colour, the reference for
    // the symbols that follow.
    const QColor capsule = word.pixelColor(0, 0);
    // A difference of more than 100 grey levels on more than 10 pixels asks for a drawn symbol; a
    // slight tint of the button's face would not pass.
    for (const ControlBarButton* button : {&pill->zoomButton(), &pill->phoneButton(), &pill->collapseButton()})
        EXPECT_GT(pixelsStandingOut(onScreen(*button), capsule, 100), 10) << button->toolTip().toStdString();
    EXPECT_GT(pixelsStandingOut(onScreen(pill->shotsMenu()), capsule, 100), 10) << "the shots menu's symbol";
    // The stop square is red.
    const QImage stop = onScreen(pill->stopButton());
    // Grey values cannot tell red from other colours, so the channels are tested one by one.
    int red = 0;
    for (int y = 0; y < stop.height(); ++y)
        for (int x = 0; x < stop.width(); ++x) {
            const QColor pixel = stop.pixelColor(x, y);
            if (pixel.red() > 180 && pixel.green() < 110 && pixel.blue() < 110)
                ++red;
        }
    EXPECT_GT(red, 20);

    // Real clicks: collapse leaves the dot and the time, the status brings the rest back,
    // and stop ends presenting.
    const int expandedWidth = panel.width();
    clickOn(pill->collapseButton());
    ASSERT_TRUE(pumpUntil([&] { return pill->isCollapsed(); }));
    // The click flips the collapsed state at once, but the width follows on the stage's clock,
    // which stands still until it is advanced.
    executor.advance(Seconds(1));
    EXPECT_TRUE(pumpUntil([&] { return panel.width() < expandedWidth; }));
    EXPECT_TRUE(pill->timeLabel().isVisible());
    EXPECT_FALSE(pill->wordLabel().isVisible());
    // Gives the narrowed panel time to settle on the server; the next click is aimed by the
    // button's global position and would miss if the window were still moving.
    pumpUntil([] { return false; }, 200ms);
    clickOn(pill->statusButton());
    ASSERT_TRUE(pumpUntil([&] { return !pill->isCollapsed(); }));
    executor.advance(Seconds(1));
    pumpUntil([] { return false; }, 200ms);
    clickOn(pill->stopButton());
    EXPECT_TRUE(pumpUntil([&] { return !stage.isPresentingInWindow.get(); }));
}

// The spring of the collapse read on the X server: the panel's width at each time is the
// spring's, its top edge and horizontal centre stay, and the capsule drawn ends where the
// bar does.
TEST_F(PresentingControlsX11Test, CollapsingThePillSpringsItsWidthAboutItsCentre) {
    stage.presentInWindow();
    ASSERT_NE(presentation.presenterPill(), nullptr);
    PresenterPillPanel& panel = presentation.presenterPill()->panel();
    PresenterPill& pill = presentation.presenterPill()->pill();
    ASSERT_TRUE(pumpUntil([&] { return exposed(panel); }));
    panel.raise();
    pumpUntil([] { return false; }, 300ms);
    const QRect expanded = panel.geometry();
    // The bar's own width, without the 8-pixel margin on either side that makes the panel 16
    // wider.
    const int from = pill.bar().width();

    clickOn(pill.collapseButton());
    ASSERT_TRUE(pumpUntil([&] { return pill.isCollapsed(); }));
    const int to = pill.restingBarWidth();
    // The widths must lie more than 100 pixels apart, or the frames checked below would hardly
    // differ from one another.
    ASSERT_LT(to, from - 100);
    // Frames come every 1/60 s of the stage's clock; each check sits half a frame after one.
    double elapsed = 0;
    for (const int frame : {3, 9, 18, 28, 40}) {
        SCOPED_TRACE(frame);
        const double t = frame / 60.0;
        // Advances by the difference only, as `elapsed` is already behind. Frame 3 takes the clock
        // to 3.5/60 s; frame 9 then adds 6/60 s to reach 9.5/60 s.
        executor.advance(Seconds(t + 0.5 / 60 - elapsed));
        elapsed = t + 0.5 / 60;
        // Progress 0 gives the expanded width and 1 the collapsed one. From 300 to 160, a progress
        // of 0.5 gives a bar of 230 and so a panel of 246.
        const int barWidth = int(std::lround(from + (to - from) * springProgress(t, 0.5, 0.85)));
        ASSERT_TRUE(pumpUntil([&] { return panel.geometry().width() == barWidth + 16; }))
            << panel.geometry().width() << " for " << barWidth + 16;
        EXPECT_EQ(panel.geometry().top(), expanded.top());
        // An integer rectangle cannot centre odd and even widths on the same point, so the centres
        // may differ by one pixel, which is 2 in these doubled terms.
        EXPECT_LE(std::abs(2 * panel.geometry().center().x() - 2 * expanded.center().x()), 2);
        // The capsule's right end on screen: dark just inside the bar's end, the desktop beyond.
        pumpUntil([] { return false; }, 50ms);
        const QImage shown = onScreen(panel);
        const int middle = shown.height() / 2;
        // The bar starts 8 pixels into the panel, so a bar of 200 is sampled at x = 205, inside
        // its end, and at x = 210, beyond it. The middle row is used because a rounded end reaches
        // its full length only there.
        EXPECT_LT(luminance(shown.pixelColor(8 + barWidth - 3, middle)), 60);
        EXPECT_GT(shown.pixelColor(8 + barWidth + 2, middle).green(), 120);
    }
    // The last frame left the clock at 40.5/60 s; another second lets the spring come to rest at
    // the collapsed width.
    executor.advance(Seconds(1));
    ASSERT_TRUE(pumpUntil([&] { return panel.geometry().width() == to + 16; }));
    EXPECT_EQ(pill.bar().width(), to);
    EXPECT_TRUE(pill.timeLabel().isVisible());
    // The label's rectangle is moved into the bar's coordinates to show that the narrow bar does
    // not cut the time off.
    const QRect time(pill.timeLabel().mapTo(&pill.bar(), QPoint(0, 0)), pill.timeLabel().size());
    EXPECT_TRUE(QRect(QPoint(0, 0), pill.bar().size()).contains(time));
}

TEST_F(PresentingControlsX11Test, TheFloatingBarShowsEveryButtonWholeAndSettingsOpensTheCameraControls) {
    stage.floatPhone();
    FloatingWindowController* floating = presentation.floatingController();
    ASSERT_NE(floating, nullptr);
    FloatingControlPanel& panel = floating->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return exposed(panel); }));
    panel.raise();
    pumpUntil([] { return false; }, 300ms);

    // The bar in its 8-point margin, every button inside it.
    const QRect bar = panel.bar().geometry();
    EXPECT_EQ(panel.size(), bar.size() + QSize(16, 16));
    EXPECT_EQ(bar.height(), GlassControlBar::rowHeight);
    const QImage shown = onScreen(panel);
    // Half the bar's height in from the left clears the rounded end, and 3 pixels down is inside
    // the top edge but above the symbols.
    const QColor capsule = shown.pixelColor(bar.left() + bar.height() / 2, bar.top() + 3);
    const std::vector<ControlBarButton*> buttons{&panel.stopButton(),   &panel.smallerButton(),
                                                 &panel.biggerButton(), &panel.cameraButton(),
                                                 &panel.onTopButton(),  &panel.settingsButton()};
    for (const ControlBarButton* button : buttons) {
        // The panel is grabbed once and each button cut out of that picture, so its place is
        // needed in the panel's coordinates.
        const QRect place(button->mapTo(&panel, QPoint(0, 0)), button->size());
        EXPECT_TRUE(bar.contains(place)) << button->toolTip().toStdString();
        EXPECT_EQ(button->size(), QSize(ControlBarButton::side, ControlBarButton::side));
        EXPECT_GT(pixelsStandingOut(shown.copy(place), capsule, 80), 10) << button->toolTip().toStdString();
    }
    EXPECT_EQ(panel.onTopButton().toolTip(), "Always on Top");
    EXPECT_EQ(panel.settingsButton().toolTip(), "Settings");
    // The margin round the bar is the desktop's.
    const QColor margin = shown.pixelColor(2, 2);
    // Adds up each channel's distance from the backdrop's (0, 160, 80); red needs no abs because
    // its target is 0. A shadow or a filled margin would push the sum past 40.
    EXPECT_LT(std::abs(margin.green() - 160) + margin.red() + std::abs(margin.blue() - 80), 40);

    clickOn(panel.settingsButton());
    // The popover may be null until the click has been handled, so the pointer is tested before it
    // is followed.
    ASSERT_TRUE(pumpUntil([&] { return panel.settingsPopover() && exposed(*panel.settingsPopover()); }));
    EXPECT_TRUE(panel.settingsButton().isOn());
    auto* camera = childOfType<FloatingCameraSection>(panel.settingsPopover());
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return camera->showCamera().isVisible(); }));
    auto* scroll = panel.settingsPopover()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A check box scrolled out of the column could not be hit by a real click.
    scroll->ensureWidgetVisible(&camera->showCamera());
    pumpUntil([] { return false; }, 300ms);
    // On its box: a check box takes clicks only on its box and its text.
    clickAt(camera->showCamera().mapToGlobal(QPoint(8, camera->showCamera().height() / 2)));
    ASSERT_TRUE(pumpUntil([&] { return appearance.value().recordsWebcam; }));
    EXPECT_TRUE(pumpUntil([&] { return camera->controls().isVisible(); }));
    // The camera's controls fit the popover's width: nothing scrolls sideways and every
    // picker stands whole inside the visible column.
    pumpUntil([] { return false; }, 200ms);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    StageCameraControls& controls = camera->controls();
    // Taken in screen coordinates so that widgets nested at different depths can be held against
    // the same column.
    const QRect column(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    const std::vector<QWidget*> pickers{&controls.source(),    &controls.shapePicker(), &controls.stylePicker(),
                                        controls.sizePicker(), &controls.mirror(),      &controls.shrinksDuringZooms()};
    for (QWidget* picker : pickers) {
        ASSERT_NE(picker, nullptr);
        const QRect place(picker->mapToGlobal(QPoint(0, 0)), picker->size());
        EXPECT_GE(place.left(), column.left()) << picker->metaObject()->className();
        EXPECT_LE(place.right(), column.right()) << picker->metaObject()->className();
        // Its own content is not cut either: it has at least the width it asks for.
        EXPECT_GE(picker->width(), picker->minimumSizeHint().width()) << picker->metaObject()->className();
    }
    // Down to each segment and shape tile.
    for (const QWidget* part : childrenOfType<QWidget>(&controls)) {
        // Hidden parts are passed over, as their place on screen means nothing.
        if (!part->isVisible())
            continue;
        const QRect place(part->mapToGlobal(QPoint(0, 0)), part->size());
        EXPECT_GE(place.left(), column.left()) << part->metaObject()->className();
        EXPECT_LE(place.right(), column.right()) << part->metaObject()->className();
    }
    // The switch was made in the popover, yet the bar's camera button has to follow it.
    EXPECT_TRUE(pumpUntil([&] { return panel.cameraButton().isOn(); }));
}

TEST_F(PresentingControlsX11Test, TheControlPanelIsWhereTheUserLeftItAtTheNextLaunch) {
    stage.floatPhone();
    FloatingControlPanel* panel = &presentation.floatingController()->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return exposed(*panel); }));
    pumpUntil([] { return false; }, 200ms);
    // Dragged by the bar's end, away from its buttons.
    const QPoint grip = panel->mapToGlobal(QPoint(FloatingControlPanel::kMargin + 3, panel->height() / 2));
    const QPoint before = panel->pos();
    const QPoint by(-60, -90);
    xdotool(at(grip));
    xdotool({"mousedown", "1"});
    // Several moves with the button held make a drag rather than one jump. The fourth step is
    // exactly (-60, -90), so rounding in the earlier ones leaves no trace in the end position.
    for (int step = 1; step <= 4; ++step)
        xdotool(at(grip + by * step / 4));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return panel->pos() == before + by; })) << panel->pos().x() << "," << panel->pos().y();
    // The frame may be written some time after the move, so the key is waited for.
    ASSERT_TRUE(pumpUntil([&] { return settings.contains(FloatingWindowController::kControlsFrameKey); }));
    stage.stopFloating();
    // Read after floating has stopped, so stopping must neither clear nor replace the kept frame.
    const auto kept = floating::parsePanelFrame(settings.stringValue(FloatingWindowController::kControlsFrameKey));
    ASSERT_TRUE(kept);
    EXPECT_EQ(QPoint(int(kept->minX()), int(kept->minY())), before + by);

    // The next launch: another stage and controller over the same settings.
    StageModel relaunched{keptServices()};
    PresentationController again{relaunched};
    relaunched.floatPhone();
    // From here the pointer names the second controller's panel; the first one's is not touched
    // after its floating stopped.
    panel = &again.floatingController()->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return exposed(*panel); }));
    EXPECT_EQ(panel->pos(), before + by);
    relaunched.stopFloating();
}

}  // namespace
}  // namespace mirovan
