// The still preview: its resolution, the stills a scrub and a follow ask for, and the
// preview geometry that frames a zoom.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

struct DrawLog {
    std::vector<double> rebuildDetails;
    int previews = 0;  // stills drawn
    std::vector<std::pair<double, double>> stills;  // time and tolerance of each
};

class StillPlayer final : public FramePlayer {
public:
    explicit StillPlayer(std::shared_ptr<DrawLog> log) : m_log(std::move(log)) {}
    Task<void> prime(double) override { co_return; }
    Task<PlaybackFrame> frame(double t, double) override {
        ++m_log->previews;
        m_log->stills.emplace_back(t, m_tolerance);
        co_return PlaybackFrame{};
    }
    void setTimeTolerance(double seconds) override { m_tolerance = seconds; }

private:
    std::shared_ptr<DrawLog> m_log;
    double m_tolerance = 0;
};

class LoggingPipeline final : public FramePipeline {
public:
    explicit LoggingPipeline(std::shared_ptr<DrawLog> log) : m_log(std::move(log)) {}
    void rebuild(const ProjectEdits&, double detail, bool) override { m_log->rebuildDetails.push_back(detail); }
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<StillPlayer>(m_log); }
    // A 1000 × 600 stage with the phone at (400, 50) sized 200 × 500.
    std::optional<PhonePlacement> placement() const override {
        return PhonePlacement{{1000, 600}, {{400, 50}, {200, 500}}};
    }
    // Rounded to whole pixels, not quite the canvas's shape.
    std::optional<PixelDimensions> outputSize() const override { return PixelDimensions{1282, 720}; }

private:
    std::shared_ptr<DrawLog> m_log;
};

class EditorStillPreviewTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open(bool withPipeline = true) {
        EditorServices services(main);
        if (withPipeline)
            services.makePipeline = [this](const ProjectContent&) { return std::make_unique<LoggingPipeline>(log); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        auto model = EditorModel::open(bundle, services);
        main.runUntilIdle();
        return model;
    }
    static MaskRegion maskAt(Rect rect, double start = 0, double end = 10) {
        MaskRegion mask;
        mask.start = start;
        mask.end = end;
        mask.rect = rect;
        return mask;
    }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = makeBundle(folder.path(), 10);
    std::shared_ptr<DrawLog> log = std::make_shared<DrawLog>();
};

TEST_F(EditorStillPreviewTest, DetailRequestsRebuildOnceAfterTheLastChange) {
    auto model = open();
    const std::size_t before = log->rebuildDetails.size();
    const int revision = model->rendererRevision().get();
    for (double detail : {1.01, 1.2, 1.49}) {
        model->stillPreview().requestPreviewDetail(detail);
        main.advance(Seconds(0.05));
    }
    EXPECT_EQ(log->rebuildDetails.size(), before);
    main.advance(Seconds(0.15));
    ASSERT_EQ(log->rebuildDetails.size(), before + 1);
    EXPECT_EQ(log->rebuildDetails.back(), 1.5);
    EXPECT_EQ(model->stillPreview().previewDetail(), 1.5);
    EXPECT_EQ(model->rendererRevision().get(), revision + 1);
    // Back to 1, then a request for the current factor: the pending change is dropped.
    model->stillPreview().requestPreviewDetail(0.3);
    main.advance(Seconds(0.1));
    model->stillPreview().requestPreviewDetail(1.5);
    main.advance(Seconds(1));
    EXPECT_EQ(log->rebuildDetails.size(), before + 1);
    // Far too large a request is held at 4.
    model->stillPreview().requestPreviewDetail(7);
    main.advance(Seconds(0.2));
    EXPECT_EQ(log->rebuildDetails.back(), 4);
}

// The bubble is moved in the shape of the picture it is drawn on, the canvas's until one exists.
TEST_F(EditorStillPreviewTest, BubbleGesturesUseTheRenderedPicturesAspect) {
    EXPECT_DOUBLE_EQ(open()->bubbleCanvasAspect(), 1282.0 / 720.0);
    auto bare = open(false);
    EXPECT_DOUBLE_EQ(bare->bubbleCanvasAspect(), bare->canvasGeometry().aspect);
}

// A dragged playhead takes any picture within 0.12 s; the exact one is drawn once the drag ends.
TEST_F(EditorStillPreviewTest, ScrubbedStillsMayBeNearbyPicturesAndTheLastIsExact) {
    auto model = open();
    log->stills.clear();
    for (double t : {1.0, 1.5, 1.2}) {
        model->scrubTo(t);
        main.runUntilIdle();
    }
    model->endScrub();
    main.runUntilIdle();
    EXPECT_EQ(log->stills, (std::vector<std::pair<double, double>>{{1.0, 0.12}, {1.5, 0.12}, {1.2, 0.12}, {1.2, 0}}));
}

TEST_F(EditorStillPreviewTest, AFollowRunRefreshesThePreviewWhenItStartsSwitchesOrEnds) {
    auto model = open();
    const MaskRegion first = maskAt({{0.1, 0.1}, {0.2, 0.2}});
    const MaskRegion second = maskAt({{0.5, 0.5}, {0.2, 0.2}});
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {first, second}; });
    main.runUntilIdle();
    int previews = log->previews;
    const std::vector<std::pair<std::optional<MaskTracking>, bool>> steps{
        {MaskTracking{first.id, 0.1}, true},  // starts
        {MaskTracking{first.id, 0.5}, false},  // progress of the same run
        {MaskTracking{second.id, 0.0}, true},  // another mask
        {std::nullopt, true},  // ends
    };
    for (const auto& [tracking, refreshes] : steps) {
        model->following().setMaskWorkingShape(MaskWorkingShape{.rect = {{0, 0}, {1, 1}}, .time = 1, .contour = {}});
        model->following().setMaskTracking(tracking);
        main.runUntilIdle();
        EXPECT_EQ(log->previews, previews + (refreshes ? 1 : 0));
        EXPECT_EQ(model->following().maskWorkingShape().get().has_value(), tracking.has_value());
        previews = log->previews;
    }
    // A run whose mask is deleted ends.
    model->following().setMaskTracking(MaskTracking{second.id, 0.2});
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {first}; });
    EXPECT_FALSE(model->following().maskTracking().get());
}

TEST_F(EditorStillPreviewTest, FramingAZoomAimsItAtTheRectangleInOneUndoStepPerDrag) {
    auto model = open();
    ZoomBlock zoom;
    zoom.start = 1;
    zoom.end = 3;
    zoom.origin = ZoomOrigin::suggested;
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.zooms = {zoom}; });
    const std::size_t steps = model->history().undoStack.size();
    // Half the stage wide around its centre: level 2, aimed at the phone's middle.
    model->frameZoom(zoom.id, {{0.25, 0.25}, {0.5, 0.5}});
    model->frameZoom(zoom.id, {{0.3, 0.25}, {0.4, 0.5}});
    const ZoomBlock& framed = model->edits().zooms.front();
    EXPECT_DOUBLE_EQ(framed.zoom, 2.5);
    EXPECT_DOUBLE_EQ(framed.target.x, 0.5);  // (0.5 × 1000 − 400) / 200
    EXPECT_DOUBLE_EQ(framed.target.y, 0.5);  // (0.5 × 600 − 50) / 500
    EXPECT_TRUE(framed.isManual);
    EXPECT_EQ(framed.origin, ZoomOrigin::edited);
    EXPECT_EQ(model->history().undoStack.size(), steps + 1);
}

TEST_F(EditorStillPreviewTest, FramingWithoutARendererChangesNothing) {
    auto model = open(false);
    ZoomBlock zoom;
    zoom.end = 2;
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->frameZoom(zoom.id, {{0.25, 0.25}, {0.5, 0.5}});
    EXPECT_EQ(model->edits().zooms.front(), zoom);
}

}  // namespace
}  // namespace mirovan
