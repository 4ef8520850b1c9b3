/*
 * Types start and skip times into the music pane's fields and checks what reaches the stored
 * edits. Each entry goes through the field's text, then Return or a loss of focus, and both ways
 * commit it. The last checks read the saved project, so the limited values must also survive
 * saving.
 */
#include "editor/inspector/MusicInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"
#include "editor/inspector/TimeField.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class MusicInspectorTest : public BlockInspectorFixture {};

TEST_F(MusicInspectorTest, MusicTimesAreKeptWithinTheVideoAndTheSong) {
    change([](ProjectEdits& e) { e.audio.music = MusicTrack{.file = "song.m4a", .title = "Song", .volume = 1.5}; });
    model->setSelection(EditorSelection::music());
    auto& music = shown<MusicInspector>();
    EXPECT_EQ(title(), "Song");
    EXPECT_EQ(detail(), "150% volume");

    // The 90 s typed here is stored as 59.5: a start that is too late is pulled back, not refused.
    retype(music.startsAt(), "90");
    pressKey(music.startsAt(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->edits().audio.music->offset, 59.5);

    // Before the song's length is known, nothing limits the skip.
    retype(music.songFrom(), "400");
    loseFocus(music.songFrom());
    settle();
    EXPECT_EQ(model->edits().audio.music->skip, 400);
    // From here the skip stops half a second before the song's end: with 180 s of music, 401
    // becomes 179.5.
    model->view.musicDuration = 180.0;
    retype(music.songFrom(), "401");
    pressKey(music.songFrom(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->edits().audio.music->skip, 179.5);

    // A time no edit can hold is refused and stores nothing.
    const size_t before = undoSteps();
    retype(music.startsAt(), "1e300");
    pressKey(music.startsAt(), Qt::Key_Return);
    settle();
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(music.startsAt()->text(), "0:59.50");

    const ProjectEdits edits = saved();
    EXPECT_EQ(edits.audio.music->offset, 59.5);
    EXPECT_EQ(edits.audio.music->skip, 179.5);
}

}  // namespace
}  // namespace mirovan
