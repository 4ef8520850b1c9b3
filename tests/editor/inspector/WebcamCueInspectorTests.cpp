/*
 * Switches a camera cue's mode from its inspector, undoes it, and then adds a second cue from the
 * camera lane, reading the pane's title or the model after each settle().
 */
#include "editor/inspector/WebcamCueInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"
#include "ui/SegmentedPicker.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class WebcamCueInspectorTest : public BlockInspectorFixture {};

TEST_F(WebcamCueInspectorTest, ACueSwitchesItsLayoutAndUndoSwitchesBack) {
    WebcamCue cue;
    cue.start = 4, cue.end = 6, cue.mode = WebcamMode::hidden;
    change([&](ProjectEdits& e) { e.webcamCues = {cue}; });
    model->setSelection(EditorSelection::webcamCue(cue.id));
    auto& pane = shown<WebcamCueInspector>();
    EXPECT_EQ(title(), "Camera Hidden");
    // The click has to change both the stored mode and the title, and one undo has to bring the
    // title back.
    pane.layoutPicker()->segment(1)->click();
    settle();
    EXPECT_EQ(title(), "Camera Fullscreen");
    EXPECT_EQ(model->edits().webcamCues[0].mode, WebcamMode::fullscreen);
    model->undo();
    settle();
    EXPECT_EQ(title(), "Camera Hidden");

    // The camera lane adds cues at the playhead, shortened by the next one.
    model->setSelection(EditorSelection::webcam());
    auto& lane = shown<WebcamInspector>();
    EXPECT_EQ(detail(), "On every frame");
    model->setPlayhead(3);
    button(&lane, "Hide Camera from Playhead")->click();
    settle();
    ASSERT_EQ(model->edits().webcamCues.size(), 2u);
    // The new cue runs from the playhead at 3 to the start of the existing cue at 4. It comes
    // earlier in time and so takes index 0, ahead of the cue that was there first.
    EXPECT_EQ(model->edits().webcamCues[0].start, 3);
    EXPECT_EQ(model->edits().webcamCues[0].end, 4);
}

}  // namespace
}  // namespace mirovan
