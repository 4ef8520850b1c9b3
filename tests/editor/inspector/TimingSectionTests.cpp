/*
 * Types into the start, end and duration fields of a caption's timing section and checks when the
 * text reaches the model. Each test puts captions into the edits, selects one so that the caption
 * inspector shows, and retypes a field. Typing alone changes nothing in the document; Return,
 * focus loss, closing the window and a change of selection each commit what was typed.
 */
#include "editor/inspector/TimingSection.h"

#include <gtest/gtest.h>

#include <QCloseEvent>

#include "editor/inspector/BlockInspectorFixture.h"
#include "editor/inspector/CaptionInspector.h"
#include "editor/inspector/TimeField.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class TimingSectionTest : public BlockInspectorFixture {};

TEST_F(TimingSectionTest, TypedTimesCommitOnReturnFocusLossAndClosingButNeverWhileTyping) {
    CaptionLine line;
    line.start = 10;
    line.end = 12;
    line.text = "Hi";
    change([&](ProjectEdits& e) { e.captions = {line}; });
    model->setSelection(EditorSelection::caption(line.id));
    // Finds the section again for each use, so no pointer to it is held across a settle(). It
    // throws because the ASSERT macros return void and do not compile in a lambda that returns a
    // pointer.
    auto timing = [this] {
        auto* section = childOfType<TimingSection>(&shown<CaptionInspector>());
        if (!section)
            throw std::runtime_error("no timing section");
        return section;
    };
    ASSERT_TRUE(timing()->isVisibleTo(inspector->content()));
    ASSERT_NE(timing()->endField(), nullptr);

    retype(timing()->endField(), "13");
    settle();
    EXPECT_EQ(model->edits().captions[0].end, 12);  // nothing on keystrokes
    pressKey(timing()->endField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->edits().captions[0].end, 13);

    // The comma is read as a decimal point: with the start at 10, a duration of 1.5 moves the end
    // from 13 to 11.5.
    retype(timing()->durationField(), "1,5");
    loseFocus(timing()->durationField());
    settle();
    EXPECT_EQ(model->edits().captions[0].end, 11.5);

    // Typed, and the window closes before Return or a focus change.
    retype(timing()->startField(), "20");
    QCloseEvent close;
    QApplication::sendEvent(inspector->window(), &close);
    EXPECT_EQ(saved().captions[0].start, 20);
}

TEST_F(TimingSectionTest, ATimeTypedForABlockReachesItAfterTheSelectionMovedOn) {
    CaptionLine first, second;
    first.start = 10, first.end = 12, first.text = "A";
    second.start = 30, second.end = 32, second.text = "B";
    change([&](ProjectEdits& e) { e.captions = {first, second}; });
    model->setSelection(EditorSelection::caption(first.id));
    auto* timing = childOfType<TimingSection>(&shown<CaptionInspector>());
    // The 5 is still uncommitted text when the selection changes on the next line. It has to go to
    // the caption it was typed for, and the newly selected one keeps its start at 30.
    retype(timing->startField(), "5");
    model->setSelection(EditorSelection::caption(second.id));
    settle();
    EXPECT_EQ(model->edits().captions[0].start, 5);
    EXPECT_EQ(model->edits().captions[1].start, 30);
}

}  // namespace
}  // namespace mirovan
