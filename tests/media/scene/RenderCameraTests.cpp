/*
 * Checks which camera RenderCamera gives at a moment of the edit, from zoom blocks, a recorded
 * sample or the recorded pointer. Most tests build a camera from a few blocks and ask for it at
 * rising times through one CameraSpring, which carries position from call to call, so each camera
 * under test gets a spring of its own. A default StageCamera stands for the camera at rest.
 */
#include <gtest/gtest.h>

#include "media/scene/RenderCamera.h"

namespace mirovan {
namespace {

// Serves as both the recorded and the rendered placement, so the two layouts agree.
const PhonePlacement kPlacement{{1000, 1000}, {{300, 100}, {400, 800}}};

// Blocks are manual, so their target stays put whatever the pointer does.
ZoomBlock block(double start, double end, ZoomTransition transition, double zoom = 2) {
    ZoomBlock b;
    b.start = start;
    b.end = end;
    b.zoom = zoom;
    b.transition = transition;
    b.isManual = true;
    return b;
}

RenderCamera camera(std::vector<ZoomBlock> zooms, double editStart = 0) {
    CameraSources sources;
    sources.zooms = std::move(zooms);
    sources.recorded = kPlacement;
    sources.render = kPlacement;
    sources.editStart = editStart;
    return RenderCamera(std::move(sources));
}

// The step stays 1/60 s however far rt jumps from the last call, so a spring advances by one frame
// per call, not by the time skipped.
StageCamera at(RenderCamera& cam, CameraSpring& spring, double rt, double dt = 1.0 / 60) {
    return cam.springCamera(spring, std::nullopt, rt, dt);
}

TEST(RenderCameraTest, ANaturalBlockEasesInOverItsRampAndOutAtItsEnd) {
    const ZoomBlock natural = block(2, 5, ZoomTransition::natural);
    RenderCamera cam = camera({natural});
    CameraSpring spring;
    const double full = natural.cameraRect(kPlacement, 3).zoom;
    EXPECT_DOUBLE_EQ(at(cam, spring, 2.0).zoom, 1);
    // Half way through a 0.22 s ramp the ease has covered half the zoom: with a full zoom of 2
    // this is 1.5.
    EXPECT_DOUBLE_EQ(at(cam, spring, 2.11).zoom, 1 + (full - 1) * 0.5);
    EXPECT_DOUBLE_EQ(at(cam, spring, 2.22).zoom, full);
    EXPECT_DOUBLE_EQ(at(cam, spring, 4.0).zoom, full);
    // The ease out is under way 0.1 s before the end, and the end itself is already outside the
    // block.
    EXPECT_LT(at(cam, spring, 4.9).zoom, full);
    EXPECT_EQ(at(cam, spring, 5.0), StageCamera{});
    EXPECT_EQ(at(cam, spring, 6.0), StageCamera{});
}

TEST(RenderCameraTest, ABlockAtTheEditsStartAppliesFromTheFirstFrame) {
    RenderCamera natural = camera({block(0.1, 3, ZoomTransition::natural)});
    CameraSpring spring;
    // The block starts 0.1 s in, within the 0.15 s allowance, so it holds at time 0 and skips its
    // ramp.
    EXPECT_DOUBLE_EQ(at(natural, spring, 0).zoom, 2);
    EXPECT_LT(at(natural, spring, 2.95).zoom, 2);
    // A smooth one is snapped for its first 0.15 s, then springs.
    RenderCamera smooth = camera({block(0.1, 3, ZoomTransition::smooth)});
    CameraSpring smoothSpring;
    EXPECT_DOUBLE_EQ(at(smooth, smoothSpring, 0.2).zoom, 2);
    // A block later than 0.15 s after the start leaves the camera at rest before it.
    RenderCamera late = camera({block(0.5, 3, ZoomTransition::cut)});
    CameraSpring lateSpring;
    EXPECT_EQ(at(late, lateSpring, 0.2), StageCamera{});
}

TEST(RenderCameraTest, SmoothBlocksGlideInAndOutWhileCutsJump) {
    RenderCamera smooth = camera({block(3, 5, ZoomTransition::smooth)});
    CameraSpring spring;
    // Shows the spring a camera at rest before the block begins, so that the call at 3.0 is a
    // first step away from rest.
    at(smooth, spring, 2.9);
    const double first = at(smooth, spring, 3.0).zoom;
    EXPECT_GT(first, 1);
    EXPECT_LT(first, 2);
    for (double t = 3.0; t < 5; t += 1.0 / 60)
        at(smooth, spring, t);
    // The spring's third component is the zoom; about 120 steps bring it within 0.001 of 2.
    EXPECT_NEAR(spring.position[2], 2, 1e-3);
    // The block is over at 5.0, but the spring needs time to return, so the zoom is still above 1.
    const double leaving = at(smooth, spring, 5.0).zoom;
    EXPECT_GT(leaving, 1);
    EXPECT_LT(leaving, 2);

    RenderCamera cut = camera({block(3, 5, ZoomTransition::cut)});
    CameraSpring cutSpring;
    EXPECT_DOUBLE_EQ(at(cut, cutSpring, 3.0).zoom, 2);
    EXPECT_EQ(at(cut, cutSpring, 5.0), StageCamera{});
}

TEST(RenderCameraTest, BlockLookups) {
    const ZoomBlock a = block(1, 3, ZoomTransition::cut);
    const ZoomBlock b = block(2, 4, ZoomTransition::cut);
    const ZoomBlock c = block(0, 4, ZoomTransition::cut);
    RenderCamera cam = camera({a, b, c}, 0.5);
    // All three blocks cover 2.5; at 3.5 the first has ended, and the second is stored ahead of
    // the third.
    EXPECT_EQ(cam.zoomBlockAt(2.5)->id, a.id);  // overlapping: the first stored wins
    EXPECT_EQ(cam.zoomBlockAt(3.5)->id, b.id);
    EXPECT_EQ(cam.lastEndedZoomBlock(4.5)->id, b.id);  // equal ends: the first stored
    EXPECT_EQ(cam.lastEndedZoomBlock(3.5)->id, a.id);
    // The earliest end is 3, so nothing has ended yet at 2.
    EXPECT_FALSE(cam.lastEndedZoomBlock(2));
}

TEST(RenderCameraTest, RecordedZoomIsHeldAtTheZoomLimit) {
    CameraSources sources;
    sources.mode = CameraMode::recorded;
    sources.recorded = kPlacement;
    sources.render = kPlacement;
    sources.zoomLimit = 2.5;
    RenderCamera cam(sources);
    LiveSample sample;
    sample.zoom = 4;
    sample.focus = {0.9, 0.05};
    const StageCamera camera = cam.recordedCamera(sample);
    EXPECT_DOUBLE_EQ(camera.zoom, 2.5);
    // At zoom 2.5 the view spans 1 / 2.5 = 0.4 of the stage, so its centre must stay between 0.2
    // and 0.8 on each axis: 0.9 becomes 0.8 and 0.05 becomes 0.2.
    EXPECT_DOUBLE_EQ(camera.focus.x, 0.8);
    EXPECT_DOUBLE_EQ(camera.focus.y, 0.2);
    EXPECT_EQ(cam.recordedCamera(std::nullopt), StageCamera{});
    // A limit of 1 leaves no room to zoom, and the sample's off-centre focus is dropped as well.
    sources.zoomLimit = 1;
    EXPECT_EQ(RenderCamera(sources).recordedCamera(sample), StageCamera{});
}

TEST(RenderCameraTest, AnAutomaticBlockFollowsTheRecordedPointer) {
    ZoomBlock followed = block(0, 10, ZoomTransition::cut);
    followed.isManual = false;
    CameraSources sources;
    sources.zooms = {followed};
    sources.render = kPlacement;
    sources.recorded = kPlacement;
    for (int i = 0; i <= 100; ++i) {
        LiveSample s;
        s.time = i * 0.1;
        // The pointer rests in the middle until 5 s, then jumps near the far corner, so the target
        // is unchanged at 1 s and has moved by 9 s.
        s.pointer = i < 50 ? Point{0.5, 0.5} : Point{0.95, 0.95};
        sources.samples.push_back(s);
    }
    RenderCamera cam(sources);
    EXPECT_EQ(cam.followedBlock(followed, 1).target, followed.target);
    const ZoomBlock later = cam.followedBlock(followed, 9);
    EXPECT_NE(later.target, followed.target);
    ZoomBlock manual = followed;
    manual.isManual = true;
    EXPECT_EQ(cam.followedBlock(manual, 9).target, followed.target);
}

}  // namespace
}  // namespace mirovan
