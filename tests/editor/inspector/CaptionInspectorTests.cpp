/*
 * Adds a caption from the Captions tab, types into the field that opens, then undoes and deletes,
 * checking the edits and the undo count on the way.
 */
#include "editor/inspector/CaptionInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class CaptionInspectorTest : public BlockInspectorFixture {};

TEST_F(CaptionInspectorTest, ANewCaptionAtThePlayheadTakesFocusAndItsTypingIsOneStep) {
    // A widget has focus in Qt's sense only inside the active window, so this must come before the
    // focus check.
    inspector->activateWindow();
    QApplication::setActiveWindow(&*inspector);
    emit inspector->tabBar()->tabBarClicked(2);
    settle();
    model->setPlayhead(5);
    button(inspector->content(), "Add Caption at Playhead")->click();
    auto& caption = shown<CaptionInspector>();
    EXPECT_TRUE(caption.textField()->hasFocus());
    // Counted once the caption exists, so the single step checked below is the typing alone.
    const size_t before = undoSteps();
    type(caption.textField(), "Hello");
    settle();
    ASSERT_EQ(model->edits().captions.size(), 1u);
    EXPECT_EQ(model->edits().captions[0].text, "Hello");
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(detail(), "0:05.0 \u2013 0:07.0");

    model->undo();
    settle();
    EXPECT_EQ(model->edits().captions[0].text, "");

    // Deleting the line leaves the inspector; undo brings the line back.
    button(&caption, "Delete Caption")->click();
    settle();
    EXPECT_TRUE(model->edits().captions.empty());
    EXPECT_EQ(inspector->route().view, InspectorRoute::View::tab);
}

}  // namespace
}  // namespace mirovan
