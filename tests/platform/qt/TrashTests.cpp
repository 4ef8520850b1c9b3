/*
 * Runs a probe program that moves an item to the trash, then looks at the folders it leaves
 * behind. A separate process lets each call have its own data folder and home without changing the
 * environment of the tests. Everything happens inside one temporary folder per test, and the exit
 * status and error output come back to the test.
 */
#include "platform/qt/Trash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QProcess>

#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

// A file that cannot be opened gives an empty string, so a missing info file fails at the first
// check of its text.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TrashTest : public ::testing::Test {
protected:
    // Runs the trash in a process whose data folder is `dataHome`; the exit status.
    int trash(const std::filesystem::path& item, const QString& dataHome) {
        // Made even when dataHome names something else, so a refusal is not due to this folder
        // being absent.
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(folder / "home");
        QProcess probe;
        // Starts from the inherited environment, so the probe keeps what it needs to run, and then
        // overrides the two variables that decide where the trash lies.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        environment.insert("HOME", QString::fromStdString((folder / "home").string()));
        probe.setProcessEnvironment(environment);
        // A relative path in the probe resolves against this folder, which is where the refusal
        // test looks for strays.
        probe.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        probe.start(MIROVAN_TRASH_PROBE, {QString::fromStdString(item.string())});
        EXPECT_TRUE(probe.waitForFinished(30000));
        errors = probe.readAllStandardError().toStdString();
        return probe.exitCode();
    }

    testing::TemporaryFolder folder;
    // Built from folder, so it must stay declared after it.
    std::filesystem::path data = folder / "data";
    std::string errors;
};

TEST_F(TrashTest, MovesABundleIntoTheTrashWithItsInfo) {
    std::filesystem::create_directories(folder / "Projects" / "Demo Take.mirovan" / "recording");
    ASSERT_EQ(trash(folder / "Projects" / "Demo Take.mirovan", QString::fromStdString(data.string())), 0) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "Projects" / "Demo Take.mirovan"));
    EXPECT_TRUE(std::filesystem::is_directory(data / "Trash" / "files" / "Demo Take.mirovan" / "recording"));
    const std::string info = readText(data / "Trash" / "info" / "Demo Take.mirovan.trashinfo");
    EXPECT_TRUE(info.starts_with("[Trash Info]\n")) << info;
    // The info file holds the path percent-encoded: Demo Take turns into Demo%20Take while the
    // slashes stay.
    const std::string encoded = (folder / "Projects").string() + "/Demo%20Take.mirovan";
    EXPECT_NE(info.find("Path=" + encoded + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;
}

TEST_F(TrashTest, ALinkGoesToTheTrashAndWhatItNamesStays) {
    std::filesystem::create_directories(folder / "Elsewhere" / "Real.mirovan");
    std::filesystem::create_directories(folder / "Projects");
    std::filesystem::create_directory_symlink(folder / "Elsewhere" / "Real.mirovan", folder / "Projects" / "Linked.mirovan");
    ASSERT_EQ(trash(folder / "Projects" / "Linked.mirovan", QString::fromStdString(data.string())), 0) << errors;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Elsewhere" / "Real.mirovan"));
    // is_symlink looks at the entry itself without following it, so a copy of the target folder
    // would not pass.
    EXPECT_TRUE(std::filesystem::is_symlink(data / "Trash" / "files" / "Linked.mirovan"));
}

TEST_F(TrashTest, RefusesWithoutADataFolderAndLeavesEverythingInPlace) {
    { std::ofstream(folder / "clip.png") << "x"; }
    // A relative data folder is no folder at all; a missing item cannot be moved.
    EXPECT_EQ(trash(folder / "clip.png", "relative-data"), 1);
    // The data folder is a good one here, so the missing item alone causes the failure.
    EXPECT_EQ(trash(folder / "missing.mirovan", QString::fromStdString(data.string())), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "clip.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "relative-data"));
    EXPECT_FALSE(std::filesystem::exists(folder / "files"));
}

}  // namespace
}  // namespace mirovan
