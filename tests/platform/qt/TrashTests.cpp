#include "platform/qt/Trash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <QStandardPaths>

#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

// Points the data folder at `value` (unset when null) for the test's length.
class DataHome {
public:
    explicit DataHome(const char* value) {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_old = old;
        if (value)
            ::setenv("XDG_DATA_HOME", value, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    ~DataHome() {
        if (m_old)
            ::setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    std::optional<std::string> m_old;
};

TEST(TrashTests, MovesABundleIntoTheTrashUnderTheDataFolder) {
    testing::TemporaryFolder folder;
    const DataHome home((folder / "data").c_str());
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directories(folder / "Recording.mirovan" / "recording");
    moveToTrash(folder / "Recording.mirovan");
    EXPECT_FALSE(std::filesystem::exists(folder / "Recording.mirovan"));
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Trash" / "files" / "Recording.mirovan" / "recording"));
}

TEST(TrashTests, RefusesARelativeDataFolderAndLeavesTheFileWhereItIs) {
    testing::TemporaryFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        // A relative XDG_DATA_HOME is invalid; the trash must not land under the current folder.
        const DataHome home("relative-data");
        const char* savedHome = std::getenv("HOME");
        const std::string homeValue = savedHome ? savedHome : "";
        ::setenv("HOME", "", 1);
        { std::ofstream(folder / "clip.png") << "x"; }
        EXPECT_THROW(moveToTrash(folder / "clip.png"), std::runtime_error);
        ::setenv("HOME", homeValue.c_str(), 1);
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(folder / "clip.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "files"));
}

}  // namespace
}  // namespace mirovan
