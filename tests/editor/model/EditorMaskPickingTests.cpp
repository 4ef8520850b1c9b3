// Picking a mask in the preview: opening, clicks and bands, the runs that answer them and
// committing the pick.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/model/MaskEditingSupport.h"
#include "platform/RectNear.h"

namespace mirovan {
namespace {

using namespace editortest;

class EditorMaskPickingTest : public ::testing::Test, protected MaskEditing {
protected:
    // A selection of the whole 256 square with the object over `rect`.
    static PickedMask selectionOver(const Rect& rect) {
        return {SmartMaskPrompt{0, rect, {}, {}}.boxMask(256, 255, 0), {{0, 0}, {1, 1}}, QImage()};
    }
    std::shared_ptr<EditorModel> openAt(double playhead) {
        auto model = open();
        model->setPlayhead(playhead);
        main.runUntilIdle();
        return model;
    }
};

TEST_F(EditorMaskPickingTest, DeletingTheOfferedMaskEndsTheOfferAndUndoDoesNotBringItBack) {
    auto model = openAt(12);
    setup->setInstalled(false);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    const Uuid id = model->edits().masks.at(0).id;
    ASSERT_EQ(model->following().smartMaskOffer().get(), id);
    model->setSelection(EditorSelection::mask(id));
    model->selecting().deleteSelection();
    EXPECT_TRUE(model->edits().masks.empty());
    EXPECT_FALSE(model->following().smartMaskOffer().get());
    model->undo();
    ASSERT_EQ(model->edits().masks.size(), 1u);
    EXPECT_FALSE(model->following().smartMaskOffer().get());
}

TEST_F(EditorMaskPickingTest, AClickedObjectIsCommittedAtThePickTimeAndQueuedForAShapeFollow) {
    auto model = openAt(12);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    ASSERT_TRUE(model->picking().maskPicking().get());
    EXPECT_EQ(model->picking().maskPicking().get()->prompt.time, 12);
    model->picking().pickAtPoint({0.5, 0.5}, false, false);
    main.runUntilIdle();
    ASSERT_EQ(analysis->selects.size(), 1u);
    EXPECT_TRUE(model->picking().maskPicking().get()->isWorking);
    // Return while the run works does nothing.
    model->picking().finishMaskPicking();
    EXPECT_TRUE(model->picking().maskPicking().get());
    // A second click supersedes the first: the first answer arrives late and is dropped.
    model->picking().pickAtPoint({0.3, 0.3}, false, false);
    main.runUntilIdle();
    const Rect late{{0.0, 0.0}, {0.5, 0.5}}, object{{0.25, 0.25}, {0.125, 0.25}};
    analysis->selects[0].answer.setValue(selectionOver(late));
    main.runUntilIdle();
    EXPECT_FALSE(model->picking().maskPicking().get()->selection);
    analysis->selects[1].answer.setValue(selectionOver(object));
    main.runUntilIdle();
    EXPECT_FALSE(model->picking().maskPicking().get()->isWorking);
    EXPECT_EQ(model->picking().pickedRect(), object);

    model->picking().finishMaskPicking();
    EXPECT_FALSE(model->picking().maskPicking().get());
    ASSERT_EQ(model->edits().masks.size(), 1u);
    const MaskRegion mask = model->edits().masks[0];
    EXPECT_EQ(mask.start, 12);
    EXPECT_EQ(mask.end, 15);
    EXPECT_EQ(mask.rect, object);
    EXPECT_EQ(mask.roundness, 0);
    EXPECT_EQ(mask.shapePrompt->clicks.size(), 1u);
    EXPECT_EQ(model->selection().get(), EditorSelection::mask(mask.id));
    ASSERT_TRUE(model->following().maskTracking().get());
    EXPECT_EQ(model->following().maskTracking().get()->mode, MaskMotionMode::shape);
    EXPECT_EQ(model->following().maskWorkingShape().get()->roundness, 0.6);  // a click prompt
}

TEST_F(EditorMaskPickingTest, ClicksAndBandsChangeThePromptByBrushAndModifiers) {
    auto model = openAt(5);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    auto prompt = [&] { return model->picking().maskPicking().get()->prompt; };
    model->picking().pickAtPoint({0.5, 0.5}, false, true);  // Option on an empty prompt: nothing
    EXPECT_TRUE(prompt().clicks.empty());
    model->picking().pickAtPoint({-0.02, 0.5}, true, false);  // Shift on an empty prompt starts it, held at the edge
    ASSERT_EQ(prompt().clicks.size(), 1u);
    EXPECT_EQ(prompt().clicks[0].point, (Point{0, 0.5}));
    model->picking().pickAtPoint({1.05, 0.5}, false, false);  // beyond the video: nothing
    EXPECT_EQ(prompt().clicks.size(), 1u);
    model->picking().pickAtPoint({0.6, 0.6}, false, true);  // Option adds a negative click
    ASSERT_EQ(prompt().clicks.size(), 2u);
    EXPECT_FALSE(prompt().clicks[1].keeps);
    model->picking().setPickingBrush(MaskPickingBrush::add);
    model->picking().pickInBox({{0.2, 0.2}, {0.4, 0.4}}, false, false);  // five positive points
    EXPECT_EQ(prompt().clicks.size(), 7u);
    model->picking().setPickingBrush(MaskPickingBrush::add);  // the same brush again: back to pick
    EXPECT_EQ(model->picking().maskPicking().get()->brush, MaskPickingBrush::pick);
    for (int i = 0; i < 12; ++i)
        model->picking().pickAtPoint({0.1, 0.1 + i * 0.01}, true, false);
    EXPECT_EQ(prompt().pointCount(), SmartMaskPrompt::kMaxPoints);
    model->picking().pickAtPoint({0.2, 0.5}, false, false);  // a plain click replaces everything
    EXPECT_EQ(prompt().clicks.size(), 1u);
    model->picking().pickInBox({{0.2, 0.2}, {0.005, 0.4}}, false, false);  // too narrow
    EXPECT_FALSE(prompt().box);
    // A plain band becomes a box prompt that shows at once, without the models.
    const int selectsBefore = int(analysis->selects.size());
    model->picking().pickInBox({{0.2, 0.2}, {0.4, 0.2}}, false, false);
    ASSERT_TRUE(prompt().box);
    testing::expectRectNear(*prompt().box, {{0.2, 0.2}, {0.4, 0.2}});
    EXPECT_EQ(int(analysis->selects.size()), selectsBefore);
    ASSERT_TRUE(model->picking().maskPicking().get()->selection);
    EXPECT_TRUE(model->picking().maskHighlight().get());
    main.runUntilIdle();  // the box's text check finds no text
    EXPECT_EQ(model->picking().maskPicking().get()->mode, MaskPickingMode::object);
    EXPECT_FALSE(model->picking().maskPicking().get()->isWorking);

    // "Plain Frame" keeps the box as it is drawn, with nothing to follow.
    model->picking().keepPlainFrame();
    ASSERT_EQ(model->edits().masks.size(), 1u);
    testing::expectRectNear(model->edits().masks[0].rect, {{0.2, 0.2}, {0.4, 0.2}});
    EXPECT_FALSE(model->edits().masks[0].shapePrompt);
    EXPECT_FALSE(model->following().maskTracking().get());
}

// A click again on the same spot asks for the next larger level that covers more than the
// selection has: levels covering 10 %, 30 % and 60 % of the picture go round 0, 1, 2, 0.
// A removed point makes the selection's drawing the refined one.
TEST_F(EditorMaskPickingTest, ClickingTheSameSpotAgainCyclesTheLevelsAndARemovedPointRefinesTheDrawing) {
    auto model = openAt(5);
    analysis->coverage = {0.10, 0.30, 0.60};
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    auto prompt = [&] { return model->picking().maskPicking().get()->prompt; };
    const auto answer = [&](double area) {
        const double side = std::sqrt(area);
        analysis->selects.back().answer.setValue(selectionOver({{0.5 - side / 2, 0.5 - side / 2}, {side, side}}));
        main.runUntilIdle();
    };
    const Point spot{0.5, 0.5};
    model->picking().pickAtPoint(spot, false, false);
    main.runUntilIdle();
    answer(0.10);
    struct Step {
        double answered;  // the share of the picture the level's selection covers
        int64_t level;
    };
    for (const Step& step : {Step{0.30, 1}, Step{0.60, 2}, Step{0.10, 0}}) {
        const std::size_t asked = analysis->selects.size();
        model->picking().pickAtPoint(spot, false, false);
        main.runUntilIdle();
        ASSERT_EQ(analysis->selects.size(), asked + 1) << "the same spot asks again";
        EXPECT_EQ(prompt().level, std::optional<int64_t>(step.level));
        EXPECT_EQ(analysis->selects.back().request.level, std::optional<int64_t>(step.level));
        EXPECT_EQ(prompt().clicks.size(), 1u);
        answer(step.answered);
    }
    EXPECT_EQ(analysis->refinedDrawings, 0) << "kept points alone draw plainly";
    model->picking().pickAtPoint({0.7, 0.7}, false, true);  // Option: a point to take away
    main.runUntilIdle();
    answer(0.10);
    EXPECT_EQ(analysis->refinedDrawings, 1);
}

// meta.json's video size is the bundle's claim: a sliver of a video may not make the
// box's highlight a picture of hundreds of megabytes.
TEST_F(EditorMaskPickingTest, AVideoClaimedAsASliverGivesAHighlightOfBoundedSize) {
    ProjectMeta meta = ProjectContent::load(bundle).meta;
    meta.videoSize = {1, 100000};
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    auto model = openAt(5);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    model->picking().pickInBox({{0.2, 0.2}, {0.4, 0.2}}, false, false);
    const auto highlight = model->picking().maskHighlight().get();
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->width(), 1000);
    EXPECT_EQ(highlight->height(), 5000);
}

TEST_F(EditorMaskPickingTest, ASingleClickOnTextTurnsThePickIntoATextPickFollowedByText) {
    auto model = openAt(3);
    const Rect line{{0.3, 0.5}, {0.3, 0.05}};
    analysis->textLines = {{"Ada Lovelace", line}};
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    model->picking().pickAtPoint({0.4, 0.52}, false, false);
    main.runUntilIdle();
    EXPECT_EQ(analysis->textReads, std::vector<double>{3}) << "the text check reads while the selector works";
    analysis->selects[0].answer.setValue(selectionOver({{0.3, 0.49}, {0.3, 0.07}}));
    main.runUntilIdle();
    const MaskPicking pick = *model->picking().maskPicking().get();
    EXPECT_EQ(pick.mode, MaskPickingMode::text);
    EXPECT_EQ(pick.textTarget, "Ada Lovelace");
    EXPECT_FALSE(pick.selection);
    model->picking().finishMaskPicking();
    ASSERT_EQ(model->edits().masks.size(), 1u);
    const MaskRegion mask = model->edits().masks[0];
    EXPECT_EQ(mask.textTarget, "Ada Lovelace");
    EXPECT_FALSE(mask.textMargins);
    EXPECT_NEAR(mask.rect.height(), 0.05 * 1.7, 1e-12);  // 0.35 of the text height a side
    EXPECT_EQ(model->following().maskTracking().get()->mode, MaskMotionMode::text);
    main.runUntilIdle();
    ASSERT_EQ(analysis->textFollows.size(), 1u);
}

TEST_F(EditorMaskPickingTest, ASingleClickWhoseTextCannotBeReadIsAnObjectPick) {
    auto model = openAt(3);
    analysis->textFails = true;
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    model->picking().pickAtPoint({0.4, 0.52}, false, false);
    main.runUntilIdle();
    const Rect object{{0.25, 0.25}, {0.25, 0.25}};
    analysis->selects.at(0).answer.setValue(selectionOver(object));
    main.runUntilIdle();
    const MaskPicking pick = *model->picking().maskPicking().get();
    EXPECT_FALSE(pick.failure);
    EXPECT_FALSE(pick.isWorking);
    EXPECT_EQ(pick.mode, MaskPickingMode::object);
    EXPECT_EQ(model->picking().pickedRect(), object);
}

TEST_F(EditorMaskPickingTest, AFailedLoadIsShownAndRetriedAndAnyNewEntryCancelsTheRunInFlight) {
    auto model = openAt(3);
    analysis->loadFails = true;
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    model->picking().pickAtPoint({0.5, 0.5}, false, false);
    main.runUntilIdle();
    EXPECT_EQ(model->picking().maskPicking().get()->failure, "Smart masks couldn't load. See the inspector.");
    analysis->loadFails = false;
    model->picking().retryMaskPick();
    main.runUntilIdle();
    EXPECT_FALSE(model->picking().maskPicking().get()->failure);
    ASSERT_EQ(analysis->selects.size(), 1u);
    analysis->selects[0].answer.setException(std::make_exception_ptr(std::runtime_error("network failed")));
    main.runUntilIdle();
    EXPECT_EQ(model->picking().maskPicking().get()->failure, "Something went wrong. Try again.");

    // A run in flight, then the pick is replaced by an entry for an existing mask: the
    // old run's answer never reaches the new pick.
    model->picking().pickAtPoint({0.5, 0.5}, false, false);
    main.runUntilIdle();
    model->masks().insertPlainMask(MaskStyle::blur);
    const Uuid plain = model->edits().masks.back().id;
    model->picking().repickMask(plain);
    analysis->selects.back().answer.setValue(selectionOver({{0.1, 0.1}, {0.2, 0.2}}));
    main.runUntilIdle();
    EXPECT_EQ(model->picking().maskPicking().get()->maskID, plain);
    EXPECT_FALSE(model->picking().maskPicking().get()->selection);
    EXPECT_FALSE(model->picking().maskPicking().get()->isWorking);
    // Cancel selects the mask picked again; the renderer draws masks again.
    model->picking().cancelMaskPicking();
    EXPECT_EQ(model->selection().get(), EditorSelection::mask(plain));
}

TEST_F(EditorMaskPickingTest, ThePreviewRendersNoMaskWhileAPickIsOpen) {
    auto model = openAt(3);
    model->masks().insertPlainMask(MaskStyle::blur);
    const MaskRegion mask = model->edits().masks[0];
    model->picking().repickMask(mask.id);
    EXPECT_TRUE(model->renderedEdits().masks.empty());
    model->setPlayhead(4);  // a new frame: the pick starts over there
    model->picking().pickPlayheadMoved();
    EXPECT_EQ(model->picking().maskPicking().get()->prompt.time, 4);
    model->picking().endMaskPicking();
    EXPECT_EQ(model->renderedEdits().masks.size(), 1u);
}

}  // namespace
}  // namespace mirovan
