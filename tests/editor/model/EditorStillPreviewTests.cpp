// The still preview: its resolution, and the stills a scrub and a follow ask for.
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
        QImage screen(4, 8, QImage::Format_RGB32);
        screen.fill(Qt::green);
        co_return PlaybackFrame{std::nullopt, {}, screen};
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
    // The phone's picture is the screen picture handed in, as it stands.
    std::optional<FramedPhone> phoneImage(const std::optional<QImage>& video, double) const override {
        return FramedPhone{video.value_or(QImage())};
    }
    // A 1000 × 600 stage with the phone at (400, 50) sized 200 × 500.
    std::optional<PhonePlacement> placement() const override {
        return PhonePlacement{{1000, 600}, {{400, 50}, {200, 500}}};
    }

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

// A dragged playhead takes any picture within 0.12 s; the exact one is drawn once the drag ends.
// The phone drawn at the playhead stands on the last still's screen picture until an
// edit changes what the screen shows then: a cut, a camera take, the bubble shown.
TEST_F(EditorStillPreviewTest, AnEditThatChangesTheScreenAtThePlayheadDropsTheLastStillsPicture) {
    auto model = open();
    model->setPlayhead(2);
    main.runUntilIdle();
    const auto hasPicture = [&] {
        const auto phone = model->stillPreview().phoneImageAtPlayhead();
        return phone && !phone->image.isNull();
    };
    ASSERT_TRUE(hasPicture());
    model->edit(std::nullopt, [](ProjectEdits& e) { e.look.shadowIntensity = 0.3; });
    EXPECT_TRUE(hasPicture()) << "the look leaves the screen as it was";
    const std::vector<std::function<void(ProjectEdits&)>> changes{
        [](ProjectEdits& e) { e.slices.front().start = 1; },
        [](ProjectEdits& e) { e.cameraTakes.push_back(CameraTake{}); },
        [](ProjectEdits& e) { e.webcam.isVisible = !e.webcam.isVisible; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        main.runUntilIdle();
        ASSERT_TRUE(hasPicture()) << i;
        model->edit(std::nullopt, changes[i]);
        EXPECT_FALSE(hasPicture()) << "the picture from before change " << i;
    }
}

TEST_F(EditorStillPreviewTest, ScrubbedStillsMayBeNearbyPicturesAndTheLastIsExact) {
    auto model = open();
    log->stills.clear();
    for (double t : {1.0, 1.5, 1.2}) {
        model->playback().scrubTo(t);
        main.runUntilIdle();
    }
    model->playback().endScrub();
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

}  // namespace
}  // namespace mirovan
