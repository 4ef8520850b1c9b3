/*
 * Runs the stage camera and the automatic live zoom on a hand-advanced clock, so springs, display
 * frames and timers happen at exact moments. The fixture shares one executor between the camera
 * and a simulated 60 Hz display link, so advancing it delivers frames and due timers together.
 * Checks on camera.camera read the target, which changes at once, while camera.displayed trails
 * behind on the spring and needs time to pass. The automatic zoom tests add a second driver of the
 * same camera, and depend on it leaving zooms it did not make alone.
 */
#include <gtest/gtest.h>

#include "model/stage/LiveAutoZoom.h"
#include "model/stage/StageCameraController.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

struct CameraFixture : testing::Test {
    ManualExecutor executor;
    StageCameraController camera{executor, TimedDisplayLink::factory(executor, [] { return 60.0; })};

    // Undoes the displayed camera's mapping in stage fractions, where the middle of the view, 0.5,
    // shows the focus. With zoom 2, focus (0.4, 0.6) and the pointer at (0.8, 0.3) it gives (0.3 /
    // 2 + 0.4, -0.2 / 2 + 0.6) = (0.55, 0.5).
    Point contentUnderPointer() const {
        const StageCamera& shown = camera.displayed.get();
        const Point p = camera.pointer.get();
        return {(p.x - 0.5) / shown.zoom + shown.focus.x, (p.y - 0.5) / shown.zoom + shown.focus.y};
    }
    void settle() { executor.advance(3s); }
};

TEST_F(CameraFixture, SpringsToTheTargetAndStopsTheDisplayLinkOnceSettled) {
    camera.setTarget(0.4, 0.6, 2);
    EXPECT_TRUE(camera.isDriving());
    executor.advance(50ms);
    const double early = camera.displayed.get().zoom;
    EXPECT_GT(early, 1);
    EXPECT_LT(early, 2);
    settle();
    // Equality is exact, so the spring has to land on the target itself and not merely close to
    // it.
    EXPECT_EQ(camera.displayed.get(), (StageCamera{{0.4, 0.6}, 2}));
    EXPECT_FALSE(camera.isDriving());
    // A display link still waiting for its next frame would show up here as a delayed call.
    EXPECT_EQ(executor.pendingDelayedCalls(), 0u);
}

TEST_F(CameraFixture, ATargetOfZoomOneShowsTheWholeStageAsSoonAsTheSpringIsNotAboveOne) {
    // The spring is put just below zoom 1 with an off-centre focus. One step must then show the
    // exact whole stage, with nothing left of the 0.3 focus.
    camera.spring.position = {0.3, 0.3, 0.99};
    camera.camera = StageCamera{};
    camera.step(1.0 / 120);
    EXPECT_EQ(camera.displayed.get(), StageCamera{});
}

TEST_F(CameraFixture, PointerZoomKeepsTheContentUnderThePointer) {
    camera.aim = ZoomAim::pointer;
    camera.pointer = Point{0.8, 0.3};
    camera.zoomTo(true, 2);
    // Checked on the way and not only at the end: focus and zoom have to move together, since two
    // independent springs would let the content slide under the pointer. At zoom 2 the focus that
    // holds x 0.8 in place is 0.8 - 0.3 / 2 = 0.65.
    for (int i = 0; i < 30; ++i) {
        executor.advance(16ms);
        EXPECT_NEAR(contentUnderPointer().x, 0.8, 1e-9);
        EXPECT_NEAR(contentUnderPointer().y, 0.3, 1e-9);
    }
    settle();
    EXPECT_EQ(camera.displayed.get().zoom, 2);
}

TEST_F(CameraFixture, FollowPanningHasSlackAndReachesTheBounds) {
    camera.setTarget(0.5, 0.5, 2);
    settle();
    camera.movePointer({0.5, 0.5});
    EXPECT_EQ(camera.camera.get().focus, (Point{0.5, 0.5}));
    camera.movePointer({0.7, 0.5});  // candidate 0.6: within 0.125 of the target
    EXPECT_EQ(camera.camera.get().focus, (Point{0.5, 0.5}));
    // The candidate for x 1 is 1 - 0.5 / 2 = 0.75, which is 0.25 from the target and so beyond the
    // slack. At zoom 2 half the view is 0.25 wide, so the focus can range from 0.25 to 0.75
    // without showing anything outside the stage.
    camera.movePointer({1, 0});  // candidates at the bounds
    EXPECT_EQ(camera.camera.get().focus, (Point{0.75, 0.25}));

    StageCameraController whole{executor, TimedDisplayLink::factory(executor, [] { return 60.0; })};
    // At zoom 1 there is nothing to pan, so even a pointer near the corner leaves the target
    // alone.
    whole.movePointer({0.9, 0.9});
    EXPECT_EQ(whole.camera.get(), StageCamera{});
}

TEST_F(CameraFixture, PressingOrLockedUpdatesThePointerAndEndsARideWithoutPanning) {
    camera.setTarget(0.5, 0.5, 2);
    settle();
    int rideEnds = 0;
    camera.onRideEnd = [&] { ++rideEnds; };
    camera.ride = Point{0.5, 0.5};
    camera.syncRide();
    camera.isPressing = true;
    // Without the press this corner would pull the focus to (0.75, 0.75).
    camera.movePointer({1, 1});
    EXPECT_EQ(camera.pointer.get(), (Point{1, 1}));
    EXPECT_FALSE(camera.ride);
    EXPECT_FALSE(camera.ridingContent.get());
    EXPECT_EQ(rideEnds, 1);
    EXPECT_EQ(camera.camera.get().focus, (Point{0.5, 0.5}));
}

TEST_F(CameraFixture, SmartZoomRidesThePointerWithTheContentUntilTheCameraArrives) {
    camera.phoneFrame = Rect{{0.4, 0.2}, {0.2, 0.6}};
    camera.pointer = Point{0.55, 0.6};
    std::vector<Point> ridden;
    int rideEnds = 0;
    camera.onRide = [&](Point p) { ridden.push_back(p); };
    camera.onRideEnd = [&] { ++rideEnds; };
    camera.zoomTo(true, 2);
    // The ride is published by zoomTo itself, before any frame has run.
    EXPECT_EQ(camera.ridingContent.get(), std::optional<Point>(Point{0.55, 0.6}));
    settle();
    ASSERT_FALSE(ridden.empty());
    // The ridden pointer always sits on the aimed content point.
    EXPECT_NEAR(contentUnderPointer().x, 0.55, 1e-3);
    EXPECT_NEAR(contentUnderPointer().y, 0.6, 1e-3);
    EXPECT_EQ(rideEnds, 1);
    EXPECT_FALSE(camera.ridingContent.get());

    // Aiming at what is already the target changes nothing.
    const auto anchorBefore = camera.anchor.has_value();
    camera.smartAim({0.55, 0.6}, 2);
    EXPECT_FALSE(camera.ride);
    EXPECT_EQ(camera.anchor.has_value(), anchorBefore);
}

TEST_F(CameraFixture, ZoomKeysToggleOnATapAndZoomOutAfterAHold) {
    camera.aim = ZoomAim::pointer;
    camera.zoomKeyDown(true, 2);
    EXPECT_TRUE(camera.isLocked);
    EXPECT_EQ(camera.camera.get().zoom, 2);
    // A release after 200 ms still counts as a tap and keeps the zoom, while one after 300 ms
    // below counts as a hold and zooms out.
    executor.advance(200ms);
    camera.zoomKeyUp();
    EXPECT_EQ(camera.camera.get().zoom, 2);
    camera.zoomKeyDown(true, 2);  // zoomed: zooms out, unlocked
    EXPECT_EQ(camera.camera.get().zoom, 1);
    EXPECT_FALSE(camera.isLocked);

    camera.zoomKeyDown(false, 2.5);
    executor.advance(300ms);
    camera.zoomKeyUp();
    EXPECT_EQ(camera.camera.get().zoom, 1);
}

TEST_F(CameraFixture, PinchClampsBetweenOneAndThree) {
    camera.aim = ZoomAim::pointer;
    camera.pinch(0.5);
    EXPECT_EQ(camera.camera.get().zoom, 1);
    camera.pinch(5);
    EXPECT_EQ(camera.camera.get().zoom, 3);
}

TEST_F(CameraFixture, AnchorOutsideTheNearViewRunsAsAPlainSpring) {
    // Anchors may lie up to one view outside on either axis, from -1 to 2 with both ends included.
    EXPECT_FALSE(camera.zoomAnchor({2.01, 0.5}));
    EXPECT_FALSE(camera.zoomAnchor({0.5, -1.01}));
    ASSERT_TRUE(camera.zoomAnchor({2, -1}));
}

struct AutoZoomFixture : CameraFixture {
    // Declared in the derived fixture, so it is built after the executor and camera it refers to
    // and destroyed before them.
    LiveAutoZoom zoom{executor, camera};
};

TEST_F(AutoZoomFixture, AQuickTapZoomsAtTheReleaseAndOutOneAndAHalfSecondsLater) {
    zoom.press(Point{0.5, 0.5}, 2);
    executor.advance(50ms);
    EXPECT_EQ(camera.camera.get().zoom, 1);
    zoom.release();
    EXPECT_EQ(camera.camera.get().zoom, 2);
    // The countdown starts at the release, not at the press: 1499 ms later the zoom holds, and at
    // 1500 ms it ends.
    executor.advance(1499ms);
    EXPECT_EQ(camera.camera.get().zoom, 2);
    executor.advance(1ms);
    EXPECT_EQ(camera.camera.get().zoom, 1);
}

TEST_F(AutoZoomFixture, AHeldPressZoomsAfterTheDelayAndASwipeUndoesIt) {
    // Starting at x 0 keeps the travelled distance exactly 0.03 in the boundary check, with no
    // rounding from a subtraction.
    zoom.press(Point{0, 0.5}, 2);
    executor.advance(120ms);
    EXPECT_EQ(camera.camera.get().zoom, 2);
    zoom.move({0.03, 0.5});  // exactly 0.03 is no swipe
    EXPECT_EQ(camera.camera.get().zoom, 2);
    zoom.move({0.0301, 0.5});
    EXPECT_EQ(camera.camera.get().zoom, 1);
    EXPECT_FALSE(zoom.isZoomedByTap());
}

TEST_F(AutoZoomFixture, ASecondPressKeepsTheZoomUntilItsOwnRelease) {
    zoom.press(Point{0.5, 0.5}, 2);
    zoom.release();
    executor.advance(1s);
    // The first release would zoom out 1.5 s after it, which is halfway through the wait that
    // follows. This press must call that off, and the release at 2 s starts a new countdown ending
    // at 3.5 s.
    zoom.press(Point{0.5, 0.5}, 2);
    executor.advance(1s);
    EXPECT_EQ(camera.camera.get().zoom, 2);
    zoom.release();
    executor.advance(1400ms);
    EXPECT_EQ(camera.camera.get().zoom, 2);
    executor.advance(100ms);
    EXPECT_EQ(camera.camera.get().zoom, 1);
}

TEST_F(AutoZoomFixture, NeverUndoesAZoomMadeBySomeoneElse) {
    camera.aim = ZoomAim::pointer;
    camera.zoomKeyDown(true, 2);
    zoom.press(std::nullopt, 3);
    zoom.move({5, 5});  // a press without a position never becomes a swipe
    zoom.release();
    // Long enough for the 1.5 s countdown to have run out, had the tap taken over the zoom.
    executor.advance(2s);
    EXPECT_EQ(camera.camera.get().zoom, 2);
}

}  // namespace
}  // namespace mirovan
