// The phone's glide to a new place in the preview, and the fresh layers after it.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

class NoFrames final : public FramePlayer {
public:
    Task<void> prime(double) override { co_return; }
    Task<PlaybackFrame> frame(double, double) override { co_return PlaybackFrame{}; }
};

// Keeps, for each rebuild, the phone's scale it drew and whether it reused its layers.
class RebuildLog final : public FramePipeline {
public:
    struct Rebuild {
        double scale;
        bool reusesLayers;
    };
    explicit RebuildLog(std::vector<Rebuild>& rebuilds) : m_rebuilds(rebuilds) {}
    void rebuild(const ProjectEdits& edits, double, bool reusesLayers) override {
        m_rebuilds.push_back({edits.look.stagePhoneScale, reusesLayers});
    }
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<NoFrames>(); }

private:
    std::vector<Rebuild>& m_rebuilds;
};

class EditorPhoneMotionTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.workers = &main;
        services.makePipeline = [this](const ProjectContent&) { return std::make_unique<RebuildLog>(rebuilds); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        return EditorModel::open(bundle, services);
    }
    void setScale(EditorModel& model, double scale) {
        Appearance look = model.edits().look;
        look.stagePhoneScale = scale;
        model.lookHolder().editLook(std::nullopt, look);
    }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = makeBundle(folder.path(), 10);
    std::vector<RebuildLog::Rebuild> rebuilds;
};

// The document holds the new size at once; the preview draws the phone on its way there
// with the layers it has, and builds them afresh once, when the phone rests.
TEST_F(EditorPhoneMotionTest, ThePhoneGlidesToANewPlaceWhileTheDocumentHoldsIt) {
    auto model = open();
    setScale(*model, 1.0);
    main.advance(Seconds(3));
    rebuilds.clear();
    setScale(*model, 1.2);
    EXPECT_EQ(model->edits().look.stagePhoneScale, 1.2);
    EXPECT_EQ(model->renderedEdits().look.stagePhoneScale, 1.0);
    main.advance(Seconds(0.2));
    const double partWay = model->renderedEdits().look.stagePhoneScale;
    EXPECT_GT(partWay, 1.0);
    EXPECT_LT(partWay, 1.2);
    main.advance(Seconds(3));
    EXPECT_FALSE(model->phoneMotion().spring());
    EXPECT_EQ(model->renderedEdits().look.stagePhoneScale, 1.2);
    ASSERT_FALSE(rebuilds.empty());
    std::size_t fresh = 0;
    for (std::size_t i = 0; i < rebuilds.size(); ++i)
        if (!rebuilds[i].reusesLayers) {
            ++fresh;
            EXPECT_EQ(rebuilds[i].scale, 1.2) << "fresh layers only once the phone is there";
            EXPECT_EQ(i + 1, rebuilds.size()) << "nothing redraws after the fresh layers";
        }
    EXPECT_EQ(fresh, 1u);

    // During playback the phone jumps.
    model->playback().play();
    main.advance(Seconds(0.1));
    setScale(*model, 0.8);
    EXPECT_FALSE(model->phoneMotion().spring());
    EXPECT_EQ(model->renderedEdits().look.stagePhoneScale, 0.8);
}

// Closing the editor stops the glide where it is: nothing is drawn after the close.
TEST_F(EditorPhoneMotionTest, ClosingStopsTheGlide) {
    auto model = open();
    setScale(*model, 1.0);
    main.advance(Seconds(3));
    setScale(*model, 1.3);
    main.advance(Seconds(0.05));
    ASSERT_TRUE(model->phoneMotion().spring());
    ASSERT_TRUE(model->close().closed);
    const std::size_t drawn = rebuilds.size();
    main.advance(Seconds(3));
    EXPECT_EQ(rebuilds.size(), drawn);
}

}  // namespace
}  // namespace mirovan
