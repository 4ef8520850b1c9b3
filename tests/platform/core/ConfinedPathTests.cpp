/*
 * Checks that a path given relative to a folder cannot lead out of it or pass through a symbolic
 * link, both when opening files and when creating folders. The fixture builds the same small tree
 * for each test, with a private file outside the bundle and links that point there. Two ways of
 * opening run against one table, so they have to agree on each case. Refusals that could have
 * created something are also checked by looking for it outside the bundle.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/TemporaryFolder.h"
#include "platform/core/ConfinedPath.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

// A bundle with a file, a sub-folder, and links inside and out of it.
class ConfinedPathTest : public ::testing::Test {
protected:
    // Folders come first, as the files and links need their parents. The target of near.pcm is
    // relative and resolves from the link's own folder, so it names the audio.pcm beside it, while
    // the other two links lead outside.
    void SetUp() override {
        std::filesystem::create_directories(folder / "outside");
        std::filesystem::create_directories(folder / "bundle" / "recording");
        writeFile(folder / "outside" / "private", "private");
        writeFile(folder / "bundle" / "meta.json", "{}");
        writeFile(folder / "bundle" / "recording" / "audio.pcm", "pcm");
        std::filesystem::create_directory_symlink(folder / "outside", folder / "bundle" / "linked");
        std::filesystem::create_symlink(folder / "outside" / "private", folder / "bundle" / "recording" / "link.pcm");
        std::filesystem::create_symlink("audio.pcm", folder / "bundle" / "recording" / "near.pcm");
    }
    // The first part is the bounding folder, the second the name looked up below it. The name is
    // handed over as written, so cases such as "../outside/private" reach the code under test.
    ConfinedPath inBundle(const char* name) const { return {folder / "bundle", name}; }

    TemporaryFolder folder;
};

using Opener = UniqueFd (*)(const ConfinedPath&, int, mode_t);

TEST_F(ConfinedPathTest, OpensWhatIsBelowTheFolderAndNothingThroughALink) {
    const struct {
        const char* inside;
        bool opens;
    } cases[] = {
        {"meta.json", true},
        {"recording/audio.pcm", true},
        {"./recording/audio.pcm", true},
        {"", true},  // the folder itself
        {"recording/link.pcm", false},
        {"recording/near.pcm", false},  // even a link that stays inside
        {"linked/private", false},
        {"linked", false},
        {"../outside/private", false},
        {"recording/../../outside/private", false},
        {"/etc/passwd", false},
        {"missing", false},
    };
    // The walking version is called by its own name, so it is checked whatever openConfined does
    // on the running kernel. The label tells the two apart in failure output.
    for (const auto& [name, opener] : {std::pair<const char*, Opener>{"openat2", openConfined},
                                       std::pair<const char*, Opener>{"walk", openConfinedByWalking}}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(name) + ": " + test.inside);
            // Nothing is created with O_RDONLY alone, so the mode of 0 has no effect.
            UniqueFd fd = opener(inBundle(test.inside), O_RDONLY, 0);
            EXPECT_EQ(static_cast<bool>(fd), test.opens);
        }
        // With O_CREAT a followed link would leave a new file outside even if the call then
        // failed, so both the descriptor and the target folder are checked.
        UniqueFd created = opener(inBundle("linked/new"), O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_FALSE(created) << name;
        EXPECT_FALSE(std::filesystem::exists(folder / "outside" / "new")) << name;
    }
}

TEST_F(ConfinedPathTest, AFileTheUserNamedMayLieBehindLinkedFolders) {
    // Only the last component of the user's own choice is refused as a link.
    EXPECT_TRUE(openConfined(folder / "bundle" / "linked" / "private", O_RDONLY));
    EXPECT_FALSE(openConfined(folder / "bundle" / "recording" / "link.pcm", O_RDONLY));
    // Built from a single path, the bounding folder is everything before the last component, which
    // leaves only audio.pcm as the confined name.
    const ConfinedPath named(folder / "bundle" / "recording" / "audio.pcm");
    EXPECT_EQ(named.folder, folder / "bundle" / "recording");
    EXPECT_EQ(named.full(), folder / "bundle" / "recording" / "audio.pcm");
}

TEST_F(ConfinedPathTest, CreatesMissingFoldersButNotThroughALink) {
    createConfinedFolders(inBundle("masks/deep"));
    createConfinedFolders(inBundle("masks/deep"));  // already there
    EXPECT_TRUE(std::filesystem::is_directory(folder / "bundle" / "masks" / "deep"));
    // The first path would pass through the link, the second ends on it although it points to an
    // existing folder, and the third leaves the bundle. Each must throw without creating anything.
    EXPECT_THROW(createConfinedFolders(inBundle("linked/music")), std::filesystem::filesystem_error);
    EXPECT_THROW(createConfinedFolders(inBundle("linked")), std::filesystem::filesystem_error);
    EXPECT_THROW(createConfinedFolders(inBundle("../escape")), std::filesystem::filesystem_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "outside" / "music"));
    EXPECT_FALSE(std::filesystem::exists(folder / "escape"));
}

}  // namespace
}  // namespace mirovan
