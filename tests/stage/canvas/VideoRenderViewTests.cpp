/*
 * Sends made-up mouse and wheel events to a video view and checks what it reports through its
 * callbacks and what it paints. The fixture's helpers build Qt events and deliver them
 * synchronously, so the callbacks have already filled `recorded` when the checks run. Touches and
 * pinches arrive in video pixels, pointer events as fractions of the picture. Some tests put a
 * surface and a frame hub in front of the view: the hub is published to, and the surface connects
 * the view to it or takes it off again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "fakes/TestApplication.h"
#include "stage/canvas/VideoRenderView.h"
#include "stage/canvas/VideoSurface.h"

using namespace mirovan;

namespace {

// The lists keep arrival order, so a test can tell a down from the up that ends it by position.
struct Recorded {
    std::vector<std::pair<AndroidTouchAction, Point>> touches, pinches;
    std::vector<PointerEvent> pointers;
    std::vector<std::pair<Point, Point>> scrolls;
};

// A 400 x 400 view showing a 1080 x 2400 picture: fitted, the picture is 180 wide at x 110.
struct WithApplication {
    // A widget can't be built before the application object exists. Base classes are constructed
    // before members, so inheriting from this gets the application ready before the `view` member
    // is made.
    WithApplication() { apptest::ensureApplication(); }
};

class VideoRenderViewTest : public ::testing::Test, private WithApplication {
protected:
    void SetUp() override {
        view.resize(400, 400);
        view.videoSize = {1080, 2400};
        view.onTouch = [this](AndroidTouchAction a, Point p) { recorded.touches.emplace_back(a, p); };
        view.onPinch = [this](AndroidTouchAction a, Point p) { recorded.pinches.emplace_back(a, p); };
        view.onPointer = [this](const PointerEvent& e) { recorded.pointers.push_back(e); };
        view.onScroll = [this](Point p, Point v) { recorded.scrolls.emplace_back(p, v); };
    }
    // A move names no button as its cause, as Qt does for real moves, while the left button is
    // given as held for all three types.
    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    // Pixels and angle are separate inputs: touchpads give pixel distances, wheels give eighths of
    // a degree, 120 for one notch.
    void wheel(QPointF at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(at, view.mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }

    Recorded recorded;  // outlives the view, whose destruction ends an open press
    VideoRenderView view;
};

}  // namespace

TEST_F(VideoRenderViewTest, PressOutsideThePictureStartsNothing) {
    mouse(QEvent::MouseButtonPress, {50, 200});
    // x 50 lies left of the picture, which starts at 110. This move goes inside it, yet the drag
    // must stay ignored because its press missed.
    mouse(QEvent::MouseMove, {200, 200});
    mouse(QEvent::MouseButtonRelease, {200, 200});
    EXPECT_TRUE(recorded.touches.empty());
    EXPECT_TRUE(recorded.pointers.empty());
}

TEST_F(VideoRenderViewTest, DragLeavingThePictureReportsTheClampedEdge) {
    mouse(QEvent::MouseButtonPress, {200, 200});
    mouse(QEvent::MouseMove, {390, 200});
    mouse(QEvent::MouseButtonRelease, {390, 0});
    ASSERT_EQ(recorded.touches.size(), 3u);
    // The press at x 200 is (200 - 110) / 180 = 0.5 of the width, so 540. The move to 390 is past
    // the right edge at 290 and is held at 1080.
    EXPECT_EQ(recorded.touches[0], std::make_pair(AndroidTouchAction::down, Point{540, 1200}));
    EXPECT_EQ(recorded.touches[1], std::make_pair(AndroidTouchAction::move, Point{1080, 1200}));
    EXPECT_EQ(recorded.touches[2], std::make_pair(AndroidTouchAction::up, Point{1080, 0}));
    EXPECT_EQ(recorded.pointers.front(), (PointerEvent{PointerEvent::Kind::down, Point{0.5, 0.5}}));
    EXPECT_EQ(recorded.pointers.back(), (PointerEvent{PointerEvent::Kind::up, Point{1, 0}}));
}

TEST_F(VideoRenderViewTest, FillingMapsTheLeftEdgeToTheFirstVisibleColumn) {
    view.fillsBounds = true;  // the picture is 400 x 888.9, cropped top and bottom
    // The scale is 400 / 1080, so about 244.4 of the height is cut off above the view. View y 200
    // is then (200 + 244.4) / 888.9 = 0.5 of the picture, or 1200.
    mouse(QEvent::MouseButtonPress, {0, 200});
    ASSERT_EQ(recorded.touches.size(), 1u);
    EXPECT_DOUBLE_EQ(recorded.touches[0].second.x, 0);
    EXPECT_NEAR(recorded.touches[0].second.y, 1200, 1e-6);
}

TEST_F(VideoRenderViewTest, ShiftPressPinchesOnlyWhenSupported) {
    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, {200, 200});
    EXPECT_TRUE(recorded.pinches.empty());

    view.supportsPinch = true;
    // Qt sends a hide event only when a shown widget is hidden, so without this the `hide()` below
    // would end nothing.
    view.show();
    // (100, 300) in video pixels is at (110 + 100/6, 300/6) in the view.
    mouse(QEvent::MouseButtonPress, {110 + 100.0 / 6, 50}, Qt::ShiftModifier);
    ASSERT_EQ(recorded.pinches.size(), 1u);
    // The pinch point is the press mirrored through the picture's centre: 1080 - 100 = 980 and
    // 2400 - 300 = 2100.
    EXPECT_NEAR(recorded.pinches[0].second.x, 980, 1e-6);
    EXPECT_NEAR(recorded.pinches[0].second.y, 2100, 1e-6);
    view.hide();  // leaving the screen ends the press
    ASSERT_EQ(recorded.pinches.size(), 2u);
    // Both fingers are lifted: the mirrored one here and the pressed one in the touches.
    EXPECT_EQ(recorded.pinches[1].first, AndroidTouchAction::up);
    EXPECT_EQ(recorded.touches.back().first, AndroidTouchAction::up);
}

TEST_F(VideoRenderViewTest, ScrollVectorsAndAltFallThrough) {
    view.resize(411, 400);
    wheel({205, 200}, {10, -20}, {0, 0});
    wheel({205, 200}, {}, {0, 360});
    wheel({205, 200}, {}, {0, 120}, Qt::AltModifier);
    ASSERT_EQ(recorded.scrolls.size(), 2u);
    // Of the three wheel events two are reported, as the one with Alt is left alone. Pixel
    // distances are divided by 64 at this width, with x changing sign and y keeping it.
    EXPECT_NEAR(recorded.scrolls[0].second.x, -10.0 / 64, 1e-9);
    EXPECT_NEAR(recorded.scrolls[0].second.y, -20.0 / 64, 1e-9);
    // An angle of 360 is three notches of 120.
    EXPECT_EQ(recorded.scrolls[1].second, (Point{0, 3}));

    mouse(QEvent::MouseButtonPress, {205, 200}, Qt::AltModifier);
    EXPECT_TRUE(recorded.touches.empty());
}

TEST_F(VideoRenderViewTest, SurfaceAttachesWhileActiveAndDismantlingEndsThePress) {
    auto hub = std::make_shared<VideoFrameHub>();
    auto frame = std::make_shared<VideoFrame>(2, 2, 8, std::vector<uint8_t>(16, 255));
    hub->publish(frame, 0);
    VideoSurface surface;
    surface.frameHub = hub.get();
    surface.videoSize = {1080, 2400};
    surface.isActive = true;
    // Passes on the fixture's recorder, so presses are still recorded once the surface has
    // configured the view.
    surface.onTouch = view.onTouch;
    surface.configure(view, std::nullopt);
    surface.configure(view, std::nullopt);
    // Configuring twice must not attach the view a second time.
    EXPECT_EQ(hub->rendererCount(), 1u);
    // The frame was published before the view was attached, so attaching has to hand over the
    // hub's latest frame.
    EXPECT_EQ(view.shownFrame(), frame);

    surface.isActive = false;
    surface.configure(view, std::nullopt);
    hub->publish(std::make_shared<VideoFrame>(2, 2, 8, std::vector<uint8_t>(16, 0)), 1);
    EXPECT_EQ(view.shownFrame(), frame);  // keeps the last frame it was given

    mouse(QEvent::MouseButtonPress, {200, 200});
    surface.dismantle(view);
    EXPECT_EQ(recorded.touches.back().first, AndroidTouchAction::up);
    // After dismantling, a new press must add nothing to this count.
    const size_t count = recorded.touches.size();
    mouse(QEvent::MouseButtonPress, {200, 200});
    EXPECT_EQ(recorded.touches.size(), count);
}

TEST_F(VideoRenderViewTest, LocatorDecidesWhenPresent) {
    view.locator = PointerLocator{[](Point) { return std::optional<Point>(Point{0.25, 0.75}); }};
    // (5, 5) is outside the fitted picture, but the locator's answer wins: 0.25 of 1080 is 270 and
    // 0.75 of 2400 is 1800.
    mouse(QEvent::MouseButtonPress, {5, 5});
    ASSERT_EQ(recorded.touches.size(), 1u);
    EXPECT_EQ(recorded.touches[0].second, (Point{270, 1800}));
}

// An opaque picture is drawn as the view's plain way would: black bars, then the picture
// smoothly scaled into its fitted place.
TEST_F(VideoRenderViewTest, AnOpaquePictureIsDrawnAsBlendingItWould) {
    // One twentieth of 1080 x 2400, so the shape is the same and the picture fits the same place.
    constexpr int kWidth = 54, kHeight = 120;
    std::vector<uint8_t> bytes(size_t(kWidth) * kHeight * 4);
    // The fourth byte of a pixel is its alpha, kept at 255. The colour bytes vary from pixel to
    // pixel, so a shifted or swapped picture would not compare equal.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 4 == 3 ? 255 : uint8_t(i * 7 + i / 97);
    auto hub = std::make_shared<VideoFrameHub>();
    hub->publish(std::make_shared<VideoFrame>(kWidth, kHeight, kWidth * 4, bytes), 0);
    VideoSurface surface;
    surface.frameHub = hub.get();
    surface.videoSize = {kWidth, kHeight};
    surface.isActive = true;
    surface.configure(view, std::nullopt);
    // The image starts with undefined pixels, so the comparison also needs the view to paint its
    // bars.
    QImage shown(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&shown);

    QImage expected(view.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&expected);
    painter.fillRect(expected.rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fitted: 180 wide at x 110, as the view's comment above says for the phone's size.
    painter.drawImage(QRectF(110, 0, 180, 400),
                      QImage(bytes.data(), kWidth, kHeight, kWidth * 4, QImage::Format_ARGB32));
    painter.end();
    EXPECT_EQ(shown, expected);
    // The surface and hub are local and go before the fixture's view, so the view is taken off
    // them first.
    surface.dismantle(view);
}
