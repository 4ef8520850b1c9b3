/*
 * Clicks, hovers and reads back the capture controls on a real X display, for what only a running
 * event loop and a screen can show: springs, fades, hover, placement and blended colours. The
 * fixture shows the controls and lets them settle; a test then sends pointer input or writes a
 * recorder state and pumps the event loop until the effect arrives or time runs out. The two title
 * animations are paused and set to chosen times by hand, so their checks do not hang on the speed
 * of the machine. Pixels come either from the screen, with everything blended in, or from a widget
 * drawn alone into an image.
 */
#include "stage/window/CaptureControls.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>

#include <cmath>

#include "fakes/X11TestInput.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "stage/model/StageModel.h"
#include "stage/window/CaptureActionButton.h"
#include "stage/window/CaptureModePicker.h"
#include "stage/window/CaptureModeSegment.h"
#include "stage/window/RecordingIndicator.h"
#include "stage/window/RecordingTimer.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Kind = StageRecorder::State::Kind;

// The capture controls in a top-level window, pressed and hovered with real X input and
// read back from the screen.
class CaptureControlsX11Test : public presentingtest::PresentationFixture {
protected:
    CaptureControlsX11Test() {
        controls.move(120, 120);
        controls.show();
    }

    // A skip here keeps the test body from running, though TearDown still runs. Settling before
    // the body gives each test controls at rest to measure.
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
        ASSERT_TRUE(x11test::pumpUntil([&] { return controls.isVisible(); }));
        settle();
    }

    // Runs after a failed ASSERT too, so a test may leave the recorder in a made-up state and the
    // controls are still destroyed with it back at its default.
    void TearDown() override { stage.recorder().stateChanges() = StageRecorder::State{}; }

    // The condition is never true, so this pumps events for the full 800 ms. Checks of final sizes
    // and colours need it, since springs and fades are still under way when the state has already
    // changed.
    static void settle() { x11test::pumpUntil([] { return false; }, 800ms); }
    // The place is worked out from where the widget is now. If the layout moves the widget
    // afterwards, the pointer stays behind and this has to be called again.
    static void moveTo(const QWidget& widget, QPoint at) {
        const QPoint global = widget.mapToGlobal(at);
        x11test::xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
    }
    // The press reaches the program through the X server, so nothing has happened yet on return:
    // callers pump until they see the effect.
    static void click(const QWidget& widget) {
        moveTo(widget, widget.rect().center());
        x11test::xdotool({"click", "1"});
    }
    // What the screen shows at a point of `widget`.
    static QColor screenPixel(const QWidget& widget, QPoint at) {
        const QPoint global = widget.mapToGlobal(at);
        // Window 0 stands for the whole screen, so the pixel includes what shines through a
        // translucent widget, and also any other window lying over it.
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
        return shot.pixelColor(0, 0);
    }
    // Brings children of different parents into one coordinate system so that their edges can be
    // compared. mapTo requires `controls` to be an ancestor of `child`.
    static QRect inControls(const QWidget& child, const QWidget& controls) {
        return {child.mapTo(&controls, QPoint(0, 0)), child.size()};
    }

    // Built in this order and destroyed in reverse: the controls go first, while the stage they
    // use and the controller that answers them still exist.
    StageModel stage{services()};
    PresentationController presentation{stage};
    CaptureControls controls{stage, settings};
};

TEST_F(CaptureControlsX11Test, ThePickerKeepsItsMeasuresAndItsWidthWhicheverModeIsClicked) {
    CaptureModePicker& picker = controls.picker();
    // With the padding of 3 and the height of 26 this is 2 * 3 + 26 = 32, the height the big
    // capsule has as well.
    EXPECT_EQ(picker.height(), 2 * CaptureModePicker::padding + CaptureModePicker::segmentHeight);
    const int width = picker.width();
    // The controls start in record, so record comes last and each click really changes the mode.
    for (const CaptureMode mode : {CaptureMode::fullScreen, CaptureMode::shareOnCall, CaptureMode::floatPhone,
                                   CaptureMode::record}) {
        SCOPED_TRACE(captureModeTitle(mode).toStdString());
        click(picker.segment(mode));
        ASSERT_TRUE(x11test::pumpUntil([&] { return settings.stringValue(kCaptureModeKey) == rawValue(mode); }));
        EXPECT_EQ(picker.drawnMode(), mode);
        // The widths spring to their new values, so measuring has to wait until they are at rest.
        settle();
        EXPECT_EQ(picker.width(), width);
        // 3 points of padding around segments 26 high, 2 apart.
        int left = CaptureModePicker::padding;
        for (const CaptureMode each : kCaptureModes) {
            const QRect segment = picker.segment(each).geometry();
            EXPECT_EQ(segment.top(), CaptureModePicker::padding);
            EXPECT_EQ(segment.height(), 26);
            EXPECT_EQ(segment.left(), left);
            // right() is the last column inside a QRect, hence the 1. A segment at 3 that is 40
            // wide ends in column 42, and the next one starts at 42 + 1 + 2 = 45.
            left = segment.right() + 1 + CaptureModePicker::spacing;
            EXPECT_EQ(picker.segment(each).isChecked(), each == mode);
            // The segments not chosen are just the symbol between two paddings of 8. As the
            // picker's total width stays the same too, the chosen segment is equally wide whatever
            // its title.
            const int symbolOnly = 8 + CaptureModePicker::symbolSide + 8;
            if (each == mode)
                EXPECT_GT(segment.width(), symbolOnly);
            else
                EXPECT_EQ(segment.width(), symbolOnly);
        }
        // After the loop `left` is one gap past the last segment; that gap is taken off and the
        // right padding put on.
        EXPECT_EQ(left - CaptureModePicker::spacing + CaptureModePicker::padding, picker.width());
        // The highlight has come to rest under the chosen segment: the faint capsule darkened
        // by 12 % more of the text colour, beside the symbol where nothing else is drawn.
        EXPECT_EQ(picker.thumb(), QRectF(picker.segment(mode).geometry()));
        const QColor window = picker.palette().color(QPalette::Window);
        const QWidget& chosen = picker.segment(mode);
        const QColor under = screenPixel(chosen, QPoint(5, chosen.height() / 2));
        // The faint capsule has to be read at a segment without the highlight, so record is used
        // unless it is the chosen one.
        const CaptureMode otherMode = mode == CaptureMode::record ? CaptureMode::floatPhone : CaptureMode::record;
        const QWidget& other = picker.segment(otherMode);
        const QColor beside = screenPixel(other, QPoint(3, other.height() / 2));
        // Laying 7 % of a black text colour over the window leaves 0.93 of it, and the highlight
        // leaves 0.88 of that. A window red of 240 gives about 223 beside the highlight and 196
        // under it.
        EXPECT_NEAR(beside.red(), window.red() * 0.93, 3);
        EXPECT_NEAR(under.red(), window.red() * 0.93 * 0.88, 3);
    }
}

TEST_F(CaptureControlsX11Test, APressedSegmentShrinksAndSpringsBackWhenLetGo) {
    // The picker hands out a more general type; the scales are members of CaptureModeSegment, so
    // the cast relies on the picker being built from those.
    auto& segment = static_cast<CaptureModeSegment&>(controls.picker().segment(CaptureMode::fullScreen));
    moveTo(segment, segment.rect().center());
    x11test::xdotool({"mousedown", "1"});
    // The button is held down until the shrinking is seen. Letting go earlier could turn the
    // spring round before it reaches 0.94.
    EXPECT_TRUE(x11test::pumpUntil([&] { return std::abs(segment.labelScale() - 0.94) < 0.005; }));
    x11test::xdotool({"mouseup", "1"});
    // Chosen by the release: its symbol bounces once and comes back to rest.
    EXPECT_TRUE(x11test::pumpUntil([&] { return segment.symbolScale() > 1.05; }, 1s));
    EXPECT_TRUE(x11test::pumpUntil([&] { return std::abs(segment.labelScale() - 1) < 0.001; }));
    // Compared exactly, unlike the label's spring: the bounce has to end on 1 itself and not
    // merely near it.
    EXPECT_TRUE(x11test::pumpUntil([&] { return segment.symbolScale() == 1; }));
    EXPECT_EQ(controls.mode(), CaptureMode::fullScreen);
}

// The segment's own pixels on a plain ground: how far its darkest pixel right of `from`
// stands from the ground, 0 to 1.
double inkRightOf(QWidget& widget, int from) {
    QImage drawn(widget.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the window's background out, so the white
    // ground stays and only what the segment paints is measured.
    widget.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    int darkest = 255;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = from; x < drawn.width(); ++x)
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    // No ink leaves the darkest value at 255 and gives 0; a darkest grey of 51 gives 204 / 255 =
    // 0.8.
    return (255 - darkest) / 255.0;
}

TEST_F(CaptureControlsX11Test, ALeftSegmentsTitleFadesOutInEightyMillisecondsBesideItsSymbol) {
    CaptureModePicker& picker = controls.picker();
    auto& left = static_cast<CaptureModeSegment&>(picker.segment(CaptureMode::record));
    // The test is about the segment being left, so record has to be the selected one before the
    // click.
    ASSERT_TRUE(left.isSelected());
    const int wide = left.width();
    click(picker.segment(CaptureMode::fullScreen));
    ASSERT_TRUE(x11test::pumpUntil([&] { return !left.isSelected(); }));
    QVariantAnimation& exit = left.titleExit();
    ASSERT_EQ(exit.duration(), 80);
    // The fade lasts only 80 ms, so it has to be caught while it runs; pausing one that is over
    // would hold nothing.
    ASSERT_EQ(exit.state(), QAbstractAnimation::Running);
    // Held at each time of the fade: the title is drawn at the ease-out's opacity, where
    // it stood (no slide), while the segment is still wide enough to show it.
    exit.pause();
    // The first column past a symbol centred in the present width, and 2 more to clear its edge.
    // With a width of 100 and a symbol of 16 that is 42 + 16 + 2 = 60.
    const int titleFrom = (left.width() - CaptureModePicker::symbolSide) / 2 + CaptureModePicker::symbolSide + 2;
    exit.setCurrentTime(0);
    // The full title's ink is the yardstick for the later times. It must be clearly there, because
    // the loop divides by it.
    const double whole = inkRightOf(left, titleFrom);
    EXPECT_GT(whole, 0.3);
    double before = 1;
    for (const int ms : {20, 40, 60}) {
        SCOPED_TRACE(ms);
        exit.setCurrentTime(ms);
        const double expected = CaptureModeSegment::titleExitOpacityAt(ms);
        // The reported opacity must match the curve almost exactly; the pixels below get 0.08 of
        // room for rounding to whole grey levels.
        EXPECT_NEAR(left.titleOpacity(), expected, 1e-6);
        EXPECT_LT(expected, before);
        before = expected;
        // On white, ink shrinks in step with opacity: a title of 0.8 drawn at a quarter leaves
        // 0.2, and 0.2 / 0.8 is the quarter again.
        EXPECT_NEAR(inkRightOf(left, titleFrom) / whole, expected, 0.08);
    }
    // The ease-out leaves most of the fade to its first half.
    EXPECT_LT(CaptureModeSegment::titleExitOpacityAt(40), 0.4);
    // Reaching its duration also stops a Qt animation, so the paused fade ends here as it would by
    // itself.
    exit.setCurrentTime(80);
    EXPECT_EQ(left.titleOpacity(), 0);
    // Meanwhile the width springs down to the symbol's, not at once.
    EXPECT_TRUE(x11test::pumpUntil([&] { return left.width() < wide; }, 300ms));
    // Only the fade was paused, the width kept moving. Being below the old width and still above
    // the final one shows a spring under way.
    EXPECT_GT(left.width(), 2 * CaptureModePicker::unselectedPadding + CaptureModePicker::symbolSide);
    settle();
    EXPECT_EQ(left.width(), 2 * CaptureModePicker::unselectedPadding + CaptureModePicker::symbolSide);
    // At rest the symbol is centred, so one column past its right half there must be no trace of
    // the title.
    EXPECT_EQ(inkRightOf(left, left.width() / 2 + CaptureModePicker::symbolSide / 2 + 1), 0);
}

// The brightest step between neighbouring pixels along the rows of the button's label.
int sharpestEdge(CaptureActionButton& button) {
    QImage drawn(button.size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    button.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    int sharpest = 0;
    // Steps are taken along rows only, and the padding is left out at both ends, so the capsule's
    // own ends do not count as edges. Neighbours of 40 and 230 make a step of 190; a blur that
    // spreads the same rise over five pixels leaves steps of 38.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = CaptureActionButton::horizontalPadding;
             x + 1 < drawn.width() - CaptureActionButton::horizontalPadding; ++x)
            sharpest = std::max(sharpest, std::abs(qGray(drawn.pixel(x + 1, y)) - qGray(drawn.pixel(x, y))));
    return sharpest;
}

TEST_F(CaptureControlsX11Test, ANewTitleReplacesTheOldOneThroughABlur) {
    CaptureActionButton& button = controls.actionButton();
    // How crisp text is drawn depends on the font and its smoothing, so the later checks are
    // shares of this value and not fixed numbers.
    const int atRest = sharpestEdge(button);
    click(controls.picker().segment(CaptureMode::fullScreen));
    ASSERT_TRUE(x11test::pumpUntil([&] { return button.title() == "Present"; }));
    QVariantAnimation& change = button.titleTransition();
    ASSERT_EQ(change.state(), QAbstractAnimation::Running);
    change.pause();
    // Half way through, both labels are blurred: no edge is nearly as crisp as at rest.
    change.setCurrentTime(80);
    EXPECT_LT(sharpestEdge(button), atRest / 2) << atRest;
    change.setCurrentTime(change.duration());
    // Three quarters and not equality: the new title has other letters, whose sharpest edge may
    // differ from the old one's.
    EXPECT_GT(sharpestEdge(button), atRest * 3 / 4);
}

TEST_F(CaptureControlsX11Test, TheRecordingFaceFadesInWhenARecordingStarts) {
    stage.recorder().stateChanges() = StageRecorder::State{Kind::recording, 0, Date::now(), 0};
    const QWidget& dot = controls.timer().indicator();
    // The centre is in the dot's own coordinates and is mapped to the screen at each reading, so
    // the dot may move while the face comes in.
    const QPoint centre = dot.rect().center();
    const QColor window = controls.palette().color(QPalette::Window);
    // Early in the spring the red dot is still faint; then it is fully red.
    x11test::pumpUntil([] { return false; }, 60ms);
    const QColor early = screenPixel(dot, centre);
    // Green tells the fade: with a window green of 240 and a dot green of 60, a dot at 30 % gives
    // 168 + 18 = 186, while at full strength just 60 is left.
    EXPECT_GT(early.green(), 150) << early.name().toStdString();
    settle();
    const QColor late = screenPixel(dot, centre);
    EXPECT_GT(late.red(), 200);
    EXPECT_LT(late.green(), 120);
    EXPECT_LT(late.green(), window.green() - 80);
    // The effect is needed only for the fade. Left in place, it would send every later repaint of
    // the face through an offscreen pixmap.
    EXPECT_EQ(controls.timer().parentWidget()->graphicsEffect(), nullptr);
}

TEST_F(CaptureControlsX11Test, TheGroupSitsInOneRowWithTheBigCapsuleLast) {
    const QRect picker = inControls(controls.picker(), controls);
    const QRect sources = inControls(controls.sourcesMenu(), controls);
    const QRect action = inControls(controls.actionButton(), controls);
    EXPECT_EQ(picker.left(), CaptureControls::horizontalPadding);
    // right() is the last column inside, hence the 1: a picker ending in column 209 and a menu
    // starting at 218 leave 218 - 209 - 1 = 8 columns between them.
    EXPECT_EQ(sources.left() - picker.right() - 1, CaptureControls::spacing);
    EXPECT_EQ(action.left() - sources.right() - 1, CaptureControls::spacing);
    EXPECT_EQ(controls.width() - action.right() - 1, CaptureControls::horizontalPadding);
    EXPECT_EQ(action.height(), 32);
    EXPECT_EQ(picker.center().y(), action.center().y());
}

TEST_F(CaptureControlsX11Test, TheBigCapsuleIsRedForRecordingLighterUnderThePointerAndHalfDrawnWhileBusy) {
    CaptureActionButton& button = controls.actionButton();
    const QPoint fill(8, button.height() / 2);  // in the padding, left of the label
    const QColor window = button.palette().color(QPalette::Window);
    const QColor red = CaptureActionButton::red;
    // The colour of red laid over the window at an opacity, where adding 0.5 rounds to the nearest
    // whole value. A channel of 200 over 240 at 0.85 gives 170 + 36 = 206.
    const auto blend = [&](double opacity) {
        return QColor(int(red.red() * opacity + window.red() * (1 - opacity) + 0.5),
                      int(red.green() * opacity + window.green() * (1 - opacity) + 0.5),
                      int(red.blue() * opacity + window.blue() * (1 - opacity) + 0.5));
    };
    const auto expectNear = [](QColor drawn, QColor expected) {
        EXPECT_NEAR(drawn.red(), expected.red(), 3);
        EXPECT_NEAR(drawn.green(), expected.green(), 3);
        EXPECT_NEAR(drawn.blue(), expected.blue(), 3);
    };
    // The X pointer stays where the last test left it, which may be on the button, so it is moved
    // off before the resting colour is read.
    moveTo(controls, QPoint(1, 1));
    ASSERT_TRUE(x11test::pumpUntil([&] { return !button.isHovering(); }));
    settle();
    expectNear(screenPixel(button, fill), red);
    // The label is white, in the middle.
    int white = 0;
    const QImage drawn = button.grab().toImage();
    for (int x = 0; x < drawn.width(); ++x)
        white += drawn.pixelColor(x, drawn.height() / 2).lightness() > 250;
    EXPECT_GT(white, 3);

    moveTo(button, QPoint(button.width() / 2, button.height() / 2));
    ASSERT_TRUE(x11test::pumpUntil([&] { return button.isHovering(); }));
    settle();
    expectNear(screenPixel(button, fill), blend(0.85));

    // Starting: drawn at half opacity, and a real click does nothing.
    stage.recorder().stateChanges() = StageRecorder::State{Kind::starting, 0, {}, 0};
    // The button is disabled as soon as the state is written; only its colour needs time to
    // change.
    EXPECT_FALSE(button.isEnabled());
    settle();
    // Half opacity alone: the hover's 0.85 is not multiplied in, which would give 0.425.
    expectNear(screenPixel(button, fill), blend(0.5));
    // The recording face has come in before it: the capsule has moved.
    moveTo(button, button.rect().center());
    x11test::xdotool({"click", "1"});
    // That nothing happens cannot be waited for, so a click that did count gets 300 ms to show
    // itself.
    x11test::pumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(stage.recorder().state().kind, Kind::starting);
}

TEST_F(CaptureControlsX11Test, EveryTitleIsCentredOnTheSameWidth) {
    CaptureActionButton& button = controls.actionButton();
    const int width = button.width();
    // The middle between the first and last columns that hold a near-white pixel; one such pixel
    // is enough, so the inner loop stops there. Columns 20 and 79 give 49.5, within 2 of the
    // middle of a button 100 wide. Without any white the result is -1 and the check fails.
    const auto labelCentre = [&] {
        const QImage drawn = button.grab().toImage();
        int first = -1, last = -1;
        for (int x = 0; x < drawn.width(); ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (drawn.pixelColor(x, y).lightness() > 250) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return (first + last) / 2.0;
    };
    // Settling comes first, because a title still changing is blurred and its pixels may not be
    // bright enough to be found.
    const auto check = [&](const QString& title) {
        SCOPED_TRACE(title.toStdString());
        settle();
        EXPECT_EQ(button.title(), title);
        EXPECT_EQ(button.width(), width);
        EXPECT_NEAR(labelCentre(), width / 2.0, 2);
    };
    for (const auto& [mode, title] : std::vector<std::pair<CaptureMode, QString>>{
             {CaptureMode::floatPhone, "Float Phone"}, {CaptureMode::fullScreen, "Present"},
             {CaptureMode::shareOnCall, "Open Window"}, {CaptureMode::record, "Record"}}) {
        click(controls.picker().segment(mode));
        // A lambda cannot portably capture a structured binding by reference before C++20, so the
        // mode is copied into a variable of its own.
        ASSERT_TRUE(x11test::pumpUntil([&, mode = mode] { return controls.mode() == mode; }));
        check(title);
    }
    // The loop ended in record, so the countdown and the recording written here belong to the
    // chosen mode.
    stage.recorder().stateChanges() = StageRecorder::State{Kind::countingDown, 0, {}, 0};
    check("Cancel");
    EXPECT_EQ(button.help(), "Stop and save the recording (Ctrl+Alt+R)");
    stage.recorder().stateChanges() = StageRecorder::State{Kind::recording, 0, Date::now(), 0};
    check("Stop");
    EXPECT_EQ(button.tint(), CaptureActionButton::red);
}

TEST_F(CaptureControlsX11Test, FloatingFromTheBigCapsuleLocksThePickerUntilItsNextClickStopsIt) {
    click(controls.picker().segment(CaptureMode::floatPhone));
    ASSERT_TRUE(x11test::pumpUntil([&] { return controls.mode() == CaptureMode::floatPhone; }));
    CaptureActionButton& button = controls.actionButton();
    // The highlight colour, not red: this mode records nothing.
    EXPECT_EQ(button.tint(), button.palette().color(QPalette::Highlight));
    click(button);
    ASSERT_TRUE(x11test::pumpUntil([&] { return stage.activeTarget() == PresentationTarget::floatPhone; }));
    EXPECT_EQ(button.title(), "Stop");
    EXPECT_EQ(button.systemImage(), "stop.fill");
    EXPECT_EQ(button.help(), "Stop presenting");
    EXPECT_FALSE(controls.picker().isEnabled());
    // The floating phone may have come up over the controls.
    controls.raise();
    // The click goes to whichever window is on top at that place, so the raise has to take effect
    // first.
    settle();
    click(button);
    // No active target means that nothing is presented any more, so the second click stopped and
    // did not start again.
    ASSERT_TRUE(x11test::pumpUntil([&] { return !stage.activeTarget(); }));
    EXPECT_EQ(button.title(), "Float Phone");
    EXPECT_TRUE(controls.picker().isEnabled());
}

}  // namespace
}  // namespace mirovan
