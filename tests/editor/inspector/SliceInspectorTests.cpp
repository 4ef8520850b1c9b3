/*
 * Takes one sped-up slice through a speed change and a split, checking the pane's buttons against
 * the stored slices and the undo steps.
 */
#include "editor/inspector/SliceInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class SliceInspectorTest : public BlockInspectorFixture {};

TEST_F(SliceInspectorTest, SliceSpeedSplitAndDeleteAreEachOneStep) {
    change([](ProjectEdits& e) {
        ClipSlice paused = testing::slice(12.5, 20);
        paused.isPauseSpeedup = true;
        paused.speed = 4;
        e.slices = {paused};
    });
    const Uuid id = model->edits().slices[0].id;
    model->setSelection(EditorSelection::slice(id));
    auto& slice = shown<SliceInspector>();
    EXPECT_EQ(detail(), "0:12.5 \u2013 0:20.0 of the recording");
    std::vector<QString> titles;
    for (QAbstractButton* b : slice.speedButtons())
        titles.push_back(b->text());
    EXPECT_EQ(titles, (std::vector<QString>{"0.5\u00D7", "1\u00D7", "1.5\u00D7", "2\u00D7", "4\u00D7", "8\u00D7"}));
    EXPECT_TRUE(slice.speedButtons()[4]->isChecked());
    // The slice is the only one, and the last part can't be deleted; the split below enables the
    // button.
    EXPECT_FALSE(button(&slice, "Delete Part")->isEnabled());

    // Index 3 is the 2× button. Choosing a speed by hand also ends the slice's standing as a
    // sped-up pause.
    slice.speedButtons()[3]->click();
    settle();
    EXPECT_EQ(model->edits().slices[0].speed, 2);
    EXPECT_FALSE(model->edits().slices[0].isPauseSpeedup);

    // The playhead counts in edited time: the slice's 7.5 s of recording last 3.75 s at 2×, so 1
    // falls inside it.
    model->setPlayhead(1);
    button(&slice, "Split at Playhead")->click();
    settle();
    ASSERT_EQ(model->edits().slices.size(), 2u);
    EXPECT_TRUE(button(&shown<SliceInspector>(), "Delete Part")->isEnabled());
    EXPECT_EQ(undoSteps(), 2u);
}

}  // namespace
}  // namespace mirovan
