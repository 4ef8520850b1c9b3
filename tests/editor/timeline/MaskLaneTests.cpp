/*
 * Builds an edit model with two masks, shows a timeline over it and reads the mask lane's rows
 * while a fake analysis reports progress on a shape follow. Each step goes through the main queue,
 * so the test drains that queue with runUntilIdle before it looks at the lane again.
 */
#include "editor/timeline/MaskLane.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "editor/model/MaskEditingSupport.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimedBlockTrack.h"
#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

using namespace editortest;

// A running follow fills its mask's block from where it started, as far as it has come,
// and the fill goes with the follow.
TEST(MaskLane, AFollowsProgressFillsItsMasksBlock) {
    apptest::ensureApplication();
    MaskEditing editing;
    auto model = editing.open();
    MaskRegion mask;
    mask.start = 12;
    mask.end = 15;
    mask.rect = {{0.2, 0.2}, {0.2, 0.1}};
    mask.shapePrompt = SmartMaskPrompt{12, mask.rect, {}, {}};
    // The copy shares the first mask's times and shape, so only the new id can tell the lane which
    // block the follow belongs to.
    MaskRegion other = mask;
    other.id = Uuid::random();
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {mask, other}; });
    EditorTimeline timeline(*model, editing.main, nullptr, nullptr);
    timeline.resize(1400, 700);
    timeline.show();
    QApplication::processEvents();
    auto* lane = dynamic_cast<MaskLane*>(timeline.lane(TimelineLane::masks));
    ASSERT_NE(lane, nullptr);
    ASSERT_EQ(lane->rows().size(), 2u);
    // Looks the row up afresh on each call, so no reference into the lane is held across an
    // update.
    const auto work = [&](std::size_t row) { return lane->rows()[row]->lane().blocks.at(0).work; };
    EXPECT_FALSE(work(0));

    model->following().enqueueMaskFollow({mask.id, MaskMotionMode::shape}, MaskWorkingShape{mask.rect, 12.5, {}, 0});
    editing.main.runUntilIdle();
    ASSERT_FALSE(editing.analysis->tracks.empty());
    editing.analysis->tracks.back().progress(0.25);
    editing.main.runUntilIdle();
    ASSERT_TRUE(work(0));
    EXPECT_EQ(work(0)->anchor, 12.5);
    EXPECT_EQ(work(0)->progress, 0.25);
    EXPECT_FALSE(work(1)) << "only the followed mask's block";
    // The new value replaces the old: adding 0.75 to 0.25 would give 1.
    editing.analysis->tracks.back().progress(0.75);
    editing.main.runUntilIdle();
    EXPECT_EQ(work(0)->progress, 0.75);

    model->following().cancelMaskTracking();
    editing.main.runUntilIdle();
    EXPECT_FALSE(work(0)) << "the fill goes with the follow";
}

}  // namespace
}  // namespace mirovan
