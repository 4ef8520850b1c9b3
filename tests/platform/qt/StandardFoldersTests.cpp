/*
 * Points HOME and the XDG variables into a temporary folder, then checks which folders
 * StandardFolders returns and that it creates them. The environment belongs to the whole process,
 * so the fixture saves it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/TemporaryFolder.h"
#include "platform/qt/StandardFolders.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

class StandardFoldersTest : public ::testing::Test {
protected:
    // Only variables that are set get saved; one missing from m_saved was unset before the test.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
        ::setenv("HOME", m_home.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_home / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
    }
    void TearDown() override {
        // All four are cleared first, so a variable that was unset before ends unset again instead
        // of still naming the temporary folder.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            ::unsetenv(name);
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    TemporaryFolder m_home;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(StandardFoldersTest, ProgramFoldersFollowTheXdgVariablesAndAreCreated) {
    EXPECT_EQ(StandardFolders::applicationSupport(), m_home / "data" / "mirovan");
    EXPECT_EQ(StandardFolders::caches(), m_home / "cache" / "mirovan");
    EXPECT_EQ(StandardFolders::config(), m_home / "config" / "mirovan");
    // The test makes none of these itself, so their presence shows that the calls above did.
    for (const char* folder : {"data/mirovan", "cache/mirovan", "config/mirovan"})
        EXPECT_TRUE(std::filesystem::is_directory(m_home / folder)) << folder;
}

TEST_F(StandardFoldersTest, MoviesAndPicturesFollowTheUserDirsFile) {
    std::filesystem::create_directories(m_home / "config");
    // $HOME in the file stands for the variable set in SetUp, so $HOME/Clips is read as Clips
    // inside m_home.
    writeFile(m_home / "config" / "user-dirs.dirs",
              "XDG_VIDEOS_DIR=\"$HOME/Clips\"\nXDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    EXPECT_EQ(StandardFolders::movies(), m_home / "Clips");
    EXPECT_EQ(StandardFolders::pictures(), m_home / "Shots");
    EXPECT_TRUE(std::filesystem::is_directory(m_home / "Clips"));
    EXPECT_TRUE(std::filesystem::is_directory(m_home / "Shots"));
}

TEST_F(StandardFoldersTest, AFolderThatCannotBeCreatedFails) {
    // A regular file at the place of the cache folder makes it impossible to create cache/mirovan
    // beneath it.
    writeFile(m_home / "cache", "a file where the cache folder should be");
    EXPECT_THROW(StandardFolders::caches(), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace mirovan
