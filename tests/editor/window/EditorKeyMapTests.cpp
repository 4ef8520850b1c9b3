/*
 * Follows a key press through the editor's shortcuts in three stages: shortcutCharacter turns a
 * native key code and typed text into a character, EditorKeyMap::action turns the press into an
 * action, and EditorKeyMap::perform applies that action to an editor. The first two are checked as
 * tables without an editor. The last runs on a model opened from a small bundle, where each step
 * builds on the state the previous one left.
 */
#include "editor/window/EditorKeyMap.h"

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using Kind = EditorKeyAction::Kind;

TEST(EditorKeyMapTests, KeyPositionsWinOverTheTypedText) {
    struct Case {
        std::uint32_t code;
        const char* typed;
        const char* letter;
    };
    // A code found in the table decides alone, so the text a layout or modifier produces there is
    // ignored: code 59 reads "," although ";" was typed. Otherwise the typed text counts, in lower
    // case, so that "M" and "m" are the same shortcut.
    const Case cases[] = {
        {52, "y", "z"},   // German layout: Y sits where the US Z is
        {29, "Z", "z"},   // German Z sits at the US Y, outside the table: its text decides
        {38, "q", "a"},   // French layout: A at the US A position reads "a"
        {59, ";", ","},
        {21, "+", "="},
        {0, "M", "m"},    // no native code (offscreen): the typed text in lower case
        {10, "1", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortcutCharacter(c.code, QString::fromUtf8(c.typed)), c.letter) << c.code << " " << c.typed;
}

TEST(EditorKeyMapTests, KeysMapToTheirActions) {
    struct Case {
        EditorKeyPress press;
        EditorKeyAction action;
    };
    // Builds a press of a character key. The key code stays 0, so the character must decide; the
    // fields run key, Shift, Alt, Control, character, and last whether a pick is running.
    auto letter = [](const char* text, bool shift = false, bool control = false) {
        return EditorKeyPress{0, shift, false, control, text};
    };
    // Builds a press of a named key, which has no character and no Control.
    auto key = [](int code, bool shift = false, bool alt = false) { return EditorKeyPress{code, shift, alt, false, ""}; };
    // The number in an action is its direction and size. Shift enlarges a frame step from 1 to 60
    // and a nudge from 1 to 10, but changes nothing for a step to a snap point. An empty action
    // means that the key is not handled here, so Return finishes a pick only while one is running.
    const Case cases[] = {
        {key(Qt::Key_Space), {Kind::togglePlayback}},
        {EditorKeyPress{Qt::Key_Return, false, false, false, "", true}, {Kind::finishPick}},
        {EditorKeyPress{Qt::Key_Enter, false, false, false, "", true}, {Kind::finishPick}},
        {key(Qt::Key_Left), {Kind::stepFrames, -1}},
        {key(Qt::Key_Left, true), {Kind::stepFrames, -60}},
        {key(Qt::Key_Right, true, true), {Kind::jumpToTap, 1}},  // Alt wins over Shift
        {key(Qt::Key_Left, false, true), {Kind::jumpToTap, -1}},
        {key(Qt::Key_Up), {Kind::stepToSnapPoint, -1}},
        {key(Qt::Key_Down, true), {Kind::stepToSnapPoint, 1}},
        {key(Qt::Key_Home), {Kind::goToStart}},
        {key(Qt::Key_End), {Kind::goToEnd}},
        {key(Qt::Key_Escape), {Kind::escape}},
        {key(Qt::Key_Return), {}},  // no pick runs: left to the window
        {key(Qt::Key_Tab), {}},
        {letter("c"), {Kind::split}},
        {letter("z"), {Kind::addZoom}},
        {letter("z", true), {Kind::fitTimeline}},
        {letter("m"), {Kind::addMask}},
        {letter("q"), {Kind::trimStart}},
        {letter("w"), {Kind::trimEnd}},
        {letter("f"), {Kind::revealSelection}},
        {letter("/"), {Kind::playSelection}},
        {letter(","), {Kind::nudge, -1}},
        {letter(",", true), {Kind::nudge, -10}},
        {letter(".", true), {Kind::nudge, 10}},
        {letter("="), {Kind::zoomIn}},
        {letter("-"), {Kind::zoomOut}},
        {letter("7"), {}},
        {letter("c", false, true), {Kind::copy}},
        {letter("x", false, true), {Kind::cut}},
        {letter("v", false, true), {Kind::paste}},
        {letter("d", false, true), {Kind::duplicate}},
        {letter("a", false, true), {Kind::selectAll}},
        {letter("=", false, true), {Kind::zoomIn}},
        {letter("z", false, true), {}},  // Ctrl+Z belongs to the menu's Undo
        {letter("m", false, true), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorKeyMap::action(c.press), c.action) << c.press.key << " '" << c.press.letter << "'";
}

TEST(EditorKeyMapTests, TimelineZoomKeysStopAtTheirLimits) {
    editortest::Folder folder;
    ManualExecutor executor;
    auto editor = EditorModel::open(editortest::makeBundle(folder.path(), 10), EditorServices(executor));
    // Starts close enough to each limit that one step would pass it: 20 stops at 24, and 1.2 stops
    // at 1, where the whole edit fits.
    editor->view.timelineZoom.set(20);
    EditorKeyMap::perform(*editor, {Kind::zoomIn});
    EXPECT_DOUBLE_EQ(editor->view.timelineZoom.get(), 24);
    editor->view.timelineZoom.set(1.2);
    EditorKeyMap::perform(*editor, {Kind::zoomOut});
    EXPECT_DOUBLE_EQ(editor->view.timelineZoom.get(), 1);
}

TEST(EditorKeyMapTests, ActionsDriveTheEditor) {
    // The editor is declared last and so released first, before the executor and the folder it
    // works with.
    editortest::Folder folder;
    ManualExecutor executor;
    auto editor = EditorModel::open(editortest::makeBundle(folder.path(), 10), EditorServices(executor));
    EditorKeyMap::perform(*editor, {Kind::stepFrames, -1});
    EXPECT_EQ(editor->playhead().get(), 0) << "stepping back at 0 stays at 0";
    EditorKeyMap::perform(*editor, {Kind::addZoom});
    ASSERT_EQ(editor->edits().zooms.size(), 1u);
    // The new zoom must be selected, because the duplicate action below works on the selection.
    EXPECT_TRUE(editor->zooms().selectedZoom());
    EditorKeyMap::perform(*editor, {Kind::duplicate});
    EXPECT_EQ(editor->edits().zooms.size(), 2u);
    EditorKeyMap::perform(*editor, {Kind::goToEnd});
    EXPECT_DOUBLE_EQ(editor->playhead().get(), 10);
    // 60 frames back from 10 s is 9 s, so a frame step is 1/60 s. It also moves the playhead off
    // the end, which gives the split a point inside the recording.
    EditorKeyMap::perform(*editor, {Kind::stepFrames, -60});
    EXPECT_DOUBLE_EQ(editor->playhead().get(), 9);
    EditorKeyMap::perform(*editor, {Kind::split});
    // The cut at 9 s leaves two slices, 0–9 s and 9–10 s.
    EXPECT_EQ(editor->edits().slices.size(), 2u);
    EditorKeyMap::perform(*editor, {Kind::escape});
    // Escape clears whatever the steps before it left selected.
    EXPECT_FALSE(editor->selection().get());
    EditorKeyMap::perform(*editor, {Kind::addMask});
    ASSERT_EQ(editor->edits().masks.size(), 1u);
    // A mask added by key starts as a blur, with no style chosen.
    EXPECT_EQ(editor->edits().masks[0].style, MaskStyle::blur);
    EditorKeyMap::perform(*editor, {Kind::goToStart});
    EXPECT_EQ(editor->playhead().get(), 0);
}

}  // namespace
}  // namespace mirovan
