/*
 * Covers which files count as a scrcpy server, where one is looked for, how a chosen one is kept,
 * and how a refusal by the server is read. The file tests work on real files in a temporary folder
 * of their own, while the refusal test only parses text. A problem is reported as a sentence
 * naming the file, and an empty string means the file is accepted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include <QCryptographicHash>

#include "device/android/ScrcpyServerFile.h"
#include "device/android/ScrcpyServerFileError.h"
#include "device/android/ScrcpySession.h"
#include "fakes/FakeServerJar.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/Uuid.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder and deletes it with everything inside afterwards. The folder member
// is initialised before the constructor body, which can therefore create it.
class ScrcpyServerFileTest : public ::testing::Test {
protected:
    ScrcpyServerFileTest() { fs::create_directories(folder); }
    ~ScrcpyServerFileTest() override { fs::remove_all(folder); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when its path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    // The random part keeps tests that run at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("mirovan-server-file-" + Uuid::random().text());
};

TEST_F(ScrcpyServerFileTest, OnlyAReadableZipWithClassesDexOfASaneSizeIsAServer) {
    const std::string jar = testing::fakeServerJar();
    std::string cutShort = jar;
    cutShort.resize(jar.size() - 30);  // the central directory runs past the end
    ::mkfifo((folder / "pipe").c_str(), 0600);
    fs::create_directories(folder / "folder");
    // The files are written while this table is initialised, so all of them exist before the first
    // check. The pipe has no writer, and an ordinary open for reading would block on it, so its
    // type has to be found out before its content is read.
    const struct {
        fs::path file;
        std::string problem;
    } cases[] = {
        {write("scrcpy-server", jar), ""},
        {folder / "gone", "gone is not the scrcpy server: there is no such file."},
        {folder / "folder", "folder is not the scrcpy server: it is not a regular file."},
        {folder / "pipe", "pipe is not the scrcpy server: it is not a regular file."},
        {write("empty", ""), "empty is not the scrcpy server: it is empty."},
        {write("small", "PK"), "small is not the scrcpy server: it is too small (2 bytes)."},
        {write("notes.txt", std::string(4000, 'n')), "notes.txt is not the scrcpy server: it is not a zip archive."},
        {write("cut.jar", cutShort), "cut.jar is not the scrcpy server: it is not a zip archive."},
        {write("app.zip", testing::fakeServerJar("AndroidManifest.xml")),
         "app.zip is not the scrcpy server: it holds no classes.dex."},
        {write("huge", std::string(kScrcpyServerMaxBytes + 1, 0)),
         "huge is not the scrcpy server: it is larger than 16 MiB."},
    };
    for (const auto& [file, problem] : cases)
        EXPECT_EQ(scrcpyServerFileProblem(file), problem) << file;
}

TEST_F(ScrcpyServerFileTest, TheEnvironmentWinsThenTheSettingThenTheFirstPlaceThatHoldsAFile) {
    // Sources are added from the lowest rank to the highest and the lower ones stay in place, so
    // each new result shows that the added source outranks those before it.
    ScrcpyServerPlaces places;
    places.installs = {folder / "usr-local", folder / "usr-share"};
    places.ownCopy = folder / "own";
    InMemorySettingsStore settings;
    // Nothing exists yet, so there is no result; this needs the environment variable to be unset
    // when the test starts.
    EXPECT_EQ(findScrcpyServerFile(&settings, places), std::nullopt);
    write("own", "x");
    EXPECT_EQ(findScrcpyServerFile(&settings, places), folder / "own");
    // The first install place is still empty, so the search has to pass over it and yet prefer the
    // second to the own copy.
    write("usr-share", "x");
    EXPECT_EQ(findScrcpyServerFile(&settings, places), folder / "usr-share");
    settings.setString(ScrcpySession::serverPathSetting, (folder / "named").string());
    EXPECT_EQ(findScrcpyServerFile(&settings, places), folder / "named") << "taken as named, even when missing";
    ::setenv(ScrcpySession::serverPathVariable, (folder / "from-environment").c_str(), 1);
    // The variable belongs to the whole process. EXPECT lets the test go on after a mismatch, so
    // the variable is still removed for later tests.
    EXPECT_EQ(findScrcpyServerFile(&settings, places), folder / "from-environment");
    ::unsetenv(ScrcpySession::serverPathVariable);

    const auto standard = ScrcpyServerPlaces::standard("/home/ada", "/home/ada/.local/share/mirovan");
    EXPECT_EQ(standard.installs,
              (std::vector<fs::path>{"/usr/local/share/scrcpy/scrcpy-server", "/usr/share/scrcpy/scrcpy-server",
                                     "/home/ada/.local/share/scrcpy/scrcpy-server"}));
    EXPECT_EQ(standard.ownCopy, "/home/ada/.local/share/mirovan/scrcpy-server");
}

TEST_F(ScrcpyServerFileTest, AChosenServerIsCopiedWithItsDigestAndANonServerLeavesTheOldCopy) {
    ScrcpyServerPlaces places;
    // Neither data nor data/mirovan exists yet, so keeping the file has to create both.
    places.ownCopy = folder / "data" / "mirovan" / "scrcpy-server";
    const std::string jar = testing::fakeServerJar();
    const ScrcpyServerCopy copy = keepChosenScrcpyServerFile(write("downloaded-server", jar), places);
    EXPECT_EQ(copy.file, places.ownCopy);
    std::ifstream kept(places.ownCopy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), jar);
    // The digest is lower-case hexadecimal and covers the bytes of the chosen file.
    EXPECT_EQ(
        copy.sha256,
        QCryptographicHash::hash(QByteArray::fromStdString(jar), QCryptographicHash::Sha256).toHex().toStdString());
    try {
        // The destination already holds the accepted jar, so this attempt could overwrite it.
        keepChosenScrcpyServerFile(write("readme.md", std::string(2000, '#')), places);
        FAIL();
    } catch (const ScrcpyServerFileError& error) {
        EXPECT_EQ(error.kind(), ScrcpyServerFileError::Kind::notAServer);
        EXPECT_STREQ(error.what(), "readme.md is not the scrcpy server: it is not a zip archive.");
    }
    // An empty problem means the kept copy is still a valid server after the refused attempt.
    EXPECT_EQ(scrcpyServerFileProblem(places.ownCopy), "");
}

TEST(ScrcpyServerRefusal, TheVersionComesFromTheServersRefusalOnly) {
    // A version is taken only from a complete refusal sentence, which may follow other output.
    // Dots, letters and a hyphen pass, as in 2.0-rc1. Empty parentheses, a semicolon with spaces,
    // forty digits or a missing closing parenthesis give no version at all, rather than a
    // shortened one.
    const struct {
        std::string output;
        std::optional<std::string> version;
    } cases[] = {
        {"[server] ERROR: The server version (3.3.4) does not match the client (4.1)\n", "3.3.4"},
        {"[server] INFO: Device: [Fake] Phone\n[server] ERROR: The server version (2.0-rc1) does not match the "
         "client (4.1)",
         "2.0-rc1"},
        {"[server] INFO: Device: [Fake] Fake Phone (Android 14)\n", std::nullopt},
        {"The server version () does not match the client (4.1)", std::nullopt},
        {"The server version (1.2; rm -rf) does not match the client (4.1)", std::nullopt},
        {"The server version (" + std::string(40, '9') + ") does not match the client (4.1)", std::nullopt},
        {"The server version (3.3", std::nullopt},
    };
    for (const auto& [output, version] : cases)
        EXPECT_EQ(refusedScrcpyServerVersion(output), version) << output;
}

}  // namespace
}  // namespace mirovan
