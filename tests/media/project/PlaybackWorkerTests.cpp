/*
 * Runs the playback worker against one recorded project shared by the whole suite, checking the
 * decode size, the picture shown at a given time, the camera's movement and the awaited calls. A
 * test makes a renderer, usually primes the worker with it, then asks for frames one step apart.
 * The camera tests drive a second renderer by hand through the same times and expect equal
 * cameras. A renderer carries its spring from one frame to the next, so the two sides can't share
 * one.
 */
#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/PlaybackWorker.h"
#include "media/project/RecordedProject.h"
#include "media/project/ProjectRenderer.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

constexpr double kStep = 1.0 / 60;

// Making the recording is done once for the suite, so tests must treat the content as read only.
class PlaybackWorkerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new test::TemporaryFolder;
        // Loaded from files inside the folder, so the folder has to be made first and deleted
        // last.
        content = new ProjectContent(ProjectContent::load(test::makeRecordedProject(folder->path(), "Demo", 3, false)));
    }
    static void TearDownTestSuite() {
        delete content;
        delete folder;
    }

    // Zoomed in from 0.5 s, so the camera is moving around 1 s.
    static ProjectEdits zoomingEdits() {
        ProjectEdits edits = test::plainEdits(3);
        ZoomBlock zoom;
        zoom.start = 0.5;
        zoom.end = 2.5;
        zoom.zoom = 2;
        edits.zooms = {zoom};
        return edits;
    }

    // Each call gives a fresh renderer with its own camera state; two made from the same edits
    // start alike and then move independently.
    static std::shared_ptr<ProjectRenderer> renderer(ProjectEdits edits = zoomingEdits()) {
        const ResolvedFrame bezelless{ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, {}}};
        return ProjectRenderer::make(*content, std::move(edits), bezelless, {}, nullptr, false, {400, 400});
    }

    static test::TemporaryFolder* folder;
    static ProjectContent* content;
};

test::TemporaryFolder* PlaybackWorkerTest::folder = nullptr;
ProjectContent* PlaybackWorkerTest::content = nullptr;

TEST_F(PlaybackWorkerTest, DecodesAtMost2560OnTheLongSideAndNeverEnlarges) {
    struct Case { Size video; Size bound; };
    for (const Case& c : {Case{{1080, 2400}, {1080, 2400}}, Case{{1440, 3200}, {1152, 2560}},
                          Case{{3200, 1440}, {2560, 1152}}, Case{{0, 0}, {0, 0}}}) {
        // For 1440x3200 the long side shrinks by 2560/3200 = 0.8, which gives 1152x2560. An empty
        // video must give an empty bound, since a division by its zero side would yield NaN and
        // fail the comparison.
        const Size bound = PlaybackWorker::screenBound(c.video);
        EXPECT_NEAR(bound.width, c.bound.width, 1e-9);
        EXPECT_NEAR(bound.height, c.bound.height, 1e-9);
    }
}

TEST_F(PlaybackWorkerTest, FramesShowTheRecordingInsideThePhone) {
    auto r = renderer(test::plainEdits(3));
    PlaybackWorker worker(*content);
    worker.primeNow(*r, 0);
    // Before the first segment's time and inside it alike.
    for (double t : {0.0, 1.0}) {
        const PlaybackFrame frame = worker.frameNow(*r, t, kStep);
        ASSERT_TRUE(frame.image);
        ASSERT_EQ(frame.image->size(), QSize(r->size().width, r->size().height));
        // The video rectangle is in stage units and the image in pixels; this one factor converts
        // both x and y.
        const double scale = r->size().width / r->scene().stageSize.width;
        // A quarter down the screen, clear of the pointer resting on its middle.
        const Rect& video = r->videoRect();
        const QColor centre = frame.image->pixelColor(static_cast<int>(video.midX() * scale),
                                                      static_cast<int>((video.minY() + video.height() / 4) * scale));
        EXPECT_NEAR(centre.red(), test::kRecordedColour.red(), 6) << t;
        EXPECT_NEAR(centre.green(), test::kRecordedColour.green(), 6) << t;
        EXPECT_NEAR(centre.blue(), test::kRecordedColour.blue(), 6) << t;
    }
}

TEST_F(PlaybackWorkerTest, SettlesEachRendererOnceAtItsFirstUse) {
    auto played = renderer();
    auto reference = renderer();
    PlaybackWorker worker(*content);
    worker.primeNow(*played, 0.5);
    // Does by hand what priming must have done to the other renderer, or the cameras would differ
    // from the first frame on.
    reference->reset(0.5);
    // Later frames with the same renderer continue the spring rather than settling it again.
    for (int i = 1; i <= 40; ++i) {
        const double t = 0.5 + i * kStep;
        // Assembling moves the spring on, so it is called exactly once for each frame asked of the
        // worker.
        const StageCamera expected = reference->assemble({t, kStep, {}, 0, {}, {}, {}, {}}).camera;
        EXPECT_EQ(worker.frameNow(*played, t, kStep).camera, expected) << t;
    }

    // A new renderer (settings changed) starts from the camera settled at t, not from
    // its initial one.
    auto replaced = renderer();
    auto settled = renderer();
    // Never reset. It shows that the check has force: if settling made no difference at 1.2 s, the
    // equality alone would prove nothing.
    auto unsettled = renderer();
    settled->reset(1.2);
    const StageCamera expected = settled->assemble({1.2, kStep, {}, 0, {}, {}, {}, {}}).camera;
    const StageCamera camera = worker.frameNow(*replaced, 1.2, kStep).camera;
    EXPECT_EQ(camera, expected);
    EXPECT_NE(camera, unsettled->assemble({1.2, kStep, {}, 0, {}, {}, {}, {}}).camera);
}

TEST_F(PlaybackWorkerTest, AwaitedFramesArriveOnTheCallersExecutor) {
    ManualExecutor main;
    PlaybackWorker worker(*content);
    auto r = renderer();
    std::optional<PlaybackFrame> result;
    bool onMain = false;
    // A static function with parameters, because a coroutine keeps copies of its parameters, while
    // the captures of a lambda die with the lambda object. The raw pointers refer to locals of the
    // test, which outlive the finished task.
    struct Play {
        static Task<void> run(PlaybackWorker* worker, std::shared_ptr<ProjectRenderer> r, ManualExecutor* main,
                              std::optional<PlaybackFrame>* result, bool* onMain) {
            co_await worker->prime(r, 0.25);
            *result = co_await worker->frame(r, 0.25 + kStep, kStep);
            *onMain = main->isMainThread();
        }
    };
    auto handle = spawn(main, Play::run(&worker, r, &main, &result, &onMain));
    // The spawned task resumes only as this executor is run, so the test has to pump it until the
    // task is done.
    ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->image);
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace mirovan
