// The song: taken from an audio file, placed within the edit, changed and removed.
#include "editor/model/EditorMusic.h"

#include <gtest/gtest.h>

#include <limits>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

class EditorMusicTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.setClipboardText = [this](const std::string& text) { clipboard = text; };
        return EditorModel::open(bundle, services);
    }

    Folder folder;
    ManualExecutor main;
    // Built from the folder's path, so it has to be declared after the folder: members are
    // initialised in the order of declaration.
    ProjectBundle bundle = makeBundle(folder.path(), 10);
    std::string clipboard;
};

TEST_F(EditorMusicTest, SongsAreAcceptedByExtensionAndPlacedWithinTheEdit) {
    auto model = open();
    // Case doesn't matter and a name without an extension is refused. All four files hold the same
    // text, so only the name can decide.
    const std::vector<std::pair<std::string, bool>> files{
        {"Song.MP3", true}, {"tune.flac", true}, {"noise.ogg", false}, {"README", false}};
    for (const auto& [name, accepted] : files) {
        writeText(folder.path() / name, "sound");
        EXPECT_EQ(model->music().addMusic(folder.path() / name), accepted) << name;
    }
    ASSERT_TRUE(model->edits().audio.music);
    // The second accepted song replaced the first, and the two refused files left it in place.
    EXPECT_EQ(model->edits().audio.music->title, "tune");
    EXPECT_TRUE(std::filesystem::exists(bundle.musicFolder() / model->edits().audio.music->file));
    EXPECT_EQ(model->selection().get(), EditorSelection::music());
    MusicTrack track = *model->edits().audio.music;
    // The edit lasts 10 s and the song is given as 30 s; each value stops half a second short, so
    // 12 becomes 9.5 and 40 becomes 29.5.
    model->music().placeMusic(track, 12, 40, 30);
    EXPECT_EQ(track.offset, 9.5);
    EXPECT_EQ(track.skip, 29.5);
    // With an endless length nothing limits the skip from above, so 7 stays, while the negative
    // offset rises to 0.
    model->music().placeMusic(track, -3, 7, std::numeric_limits<double>::infinity());
    EXPECT_EQ(track.offset, 0);
    EXPECT_EQ(track.skip, 7);
    model->music().copyMusicPrompt();
    EXPECT_FALSE(clipboard.empty());
    // Removes the song because adding it had selected it.
    model->selecting().deleteSelection();
    EXPECT_FALSE(model->edits().audio.music);
    EXPECT_FALSE(model->selection().get());
}

TEST_F(EditorMusicTest, EditingMusicWithoutASongRecordsNothing) {
    auto model = open();
    // With no song there is nothing to hand to the change, so no undo step appears.
    model->music().editMusic(std::nullopt, [](MusicTrack& music) { music.volume = 1; });
    EXPECT_TRUE(model->history().undoStack.empty());
}

}  // namespace
}  // namespace mirovan
