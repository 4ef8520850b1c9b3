/*
 * Checks that the zoom inspector writes its controls into the selected zoom and keeps its preset
 * buttons, aim button and limit note in step with the model. The first test works on the fixture's
 * own model, where no renderer sets a limit. The second opens the model again with a fake pipeline
 * whose limit the test controls, and rebuilds the renderer while the inspector is on show.
 */
#include "editor/inspector/ZoomInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"
#include "ui/SegmentedPicker.h"
#include "ui/ValueSlider.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class ZoomInspectorTest : public BlockInspectorFixture {};

TEST_F(ZoomInspectorTest, ZoomChangesTurnSuggestionsIntoEditsAndTintTheNearestPreset) {
    ZoomBlock zoom;
    zoom.start = 12.3;
    zoom.end = 15;
    zoom.zoom = 2.04;
    zoom.origin = ZoomOrigin::suggested;
    change([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    auto& pane = shown<ZoomInspector>();
    EXPECT_EQ(detail(), "0:12.3 \u2013 0:15.0");
    EXPECT_TRUE(pane.presets()[1]->isChecked());
    // Disabled while the zoom is not manual; choosing Frame at the end of the test sets isManual
    // and enables it.
    EXPECT_FALSE(button(&pane, "Aim at Taps Again")->isEnabled());
    // No renderer here: the note waits for more than 3.01, which the slider cannot reach.
    EXPECT_FALSE(pane.limitNote()->isVisibleTo(&pane));

    findByText<SegmentedPicker>(&pane, "Transition")->segment(2)->click();  // Cut
    settle();
    EXPECT_EQ(model->edits().zooms[0].transition, ZoomTransition::cut);
    EXPECT_EQ(model->edits().zooms[0].origin, ZoomOrigin::edited);

    pause();
    // Counted after the transition click has been recorded, so the three slider positions that
    // follow must add exactly one undo step between them.
    const size_t before = undoSteps();
    for (double v : {2.2, 2.4, 2.6})
        pane.amount()->moveTo(v);
    settle();
    EXPECT_NEAR(model->edits().zooms[0].zoom, 2.6, 0.002);  // the slider moves in steps of 0.0018
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_FALSE(pane.presets()[1]->isChecked());

    pane.aim()->segment(1)->click();  // Frame
    settle();
    EXPECT_TRUE(model->edits().zooms[0].isManual);
    EXPECT_TRUE(button(&pane, "Aim at Taps Again")->isEnabled());
}

// Draws nothing; its renderers stop zooms at whatever limit the test has set when they are built.
class LimitedPipeline final : public FramePipeline {
    // A player that finishes at once and hands out empty frames, enough for a pipeline that
    // reports a renderer.
    class Still final : public FramePlayer {
    public:
        Task<void> prime(double) override { co_return; }
        Task<PlaybackFrame> frame(double, double) override { co_return PlaybackFrame{}; }
    };

public:
    // The optional is shared with the test, which can still change the limit after the pipeline
    // has been handed to the model.
    explicit LimitedPipeline(std::shared_ptr<std::optional<double>> nextLimit) : m_nextLimit(std::move(nextLimit)) {}
    // Copies the limit when the renderer is built. A value the test sets later shows in
    // zoomLimit() only after another rebuild, so the note cannot follow the number before there is
    // a new renderer.
    void rebuild(const ProjectEdits&, double, bool) override { m_limit = *m_nextLimit; }
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<Still>(); }
    std::optional<double> zoomLimit() const override { return m_limit; }

private:
    std::shared_ptr<std::optional<double>> m_nextLimit;
    std::optional<double> m_limit;
};

// A renderer built after the inspector is on show brings its own zoom limit, and the note
// follows it without another edit.
TEST_F(ZoomInspectorTest, ZoomLimitNoteFollowsANewRenderer) {
    // The inspector goes before the model it shows is closed. Both are then made again, because
    // the pipeline factory has to be in the services when the model opens.
    inspector.reset();
    model->close();
    // The optional starts empty, so the first renderer has no limit and the note stays hidden.
    auto nextLimit = std::make_shared<std::optional<double>>();
    EditorServices services(main);
    services.makePipeline = [nextLimit](const ProjectContent&) { return std::make_unique<LimitedPipeline>(nextLimit); };
    services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
    open(std::move(services));
    makeInspector();
    ZoomBlock zoom;
    zoom.start = 2;
    zoom.end = 5;
    zoom.zoom = 2;
    change([&](ProjectEdits& e) {
        e.aspect = CanvasAspect::portrait;
        e.zooms = {zoom};
    });
    model->setSelection(EditorSelection::zoom(zoom.id));
    auto& pane = shown<ZoomInspector>();
    EXPECT_FALSE(pane.limitNote()->isVisibleTo(&pane));

    *nextLimit = 1.4;
    model->stillPreview().requestPreviewDetail(2);  // rebuilds the renderer a moment later
    // The rebuild is delayed on main's clock, which the test has to advance by hand before the new
    // limit can arrive.
    main.advance(std::chrono::milliseconds(200));
    settle();
    // Asks for the shown inspector again instead of relying on the earlier reference. The zoom of
    // 2 is now above the limit of 1.4, so the note appears.
    auto& rebuilt = shown<ZoomInspector>();
    EXPECT_TRUE(rebuilt.limitNote()->isVisibleTo(&rebuilt));
    EXPECT_EQ(rebuilt.limitNote()->text(), "In 9:16 the zoom stops at 1.4\u00D7 so the phone screen isn't cut off.");
}

}  // namespace
}  // namespace mirovan
