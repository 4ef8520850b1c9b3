/*
 * Runs the device viewer against a fake phone with no scrcpy server file, with a chosen one, and
 * with one of the wrong version. The fixture points the places where a server is looked for into a
 * temporary folder, and a test puts a file there or hands one to the viewer. A chosen file is
 * checked, copied to the viewer's own place, stored in the settings with its digest, and pushed to
 * the phone. The places must be filled before the model is made from them.
 */
#include <QCryptographicHash>

#include "device/android/ScrcpySessionError.h"
#include "device/viewer/DeviceViewerFixture.h"
#include "platform/core/Uuid.h"

namespace mirovan::viewertest {
namespace {

namespace fs = std::filesystem;

// A viewer that finds no server file: nothing is named, and its places are empty folders.
class ScrcpyServerChoiceTest : public DeviceViewerFixture {
protected:
    // The base set-up runs first, so that a server path stored by then is removed here and cannot
    // be found in place of the empty folders.
    void SetUp() override {
        DeviceViewerFixture::SetUp();
        settings.remove(ScrcpySession::serverPathSetting);
        fs::create_directories(folder);
        places.installs = {folder / "usr-share" / "scrcpy-server"};
        places.ownCopy = folder / "data" / "scrcpy-server";
    }
    // The folder goes last, after the fixture's own teardown, because the places the viewer was
    // given lie inside it.
    void TearDown() override {
        DeviceViewerFixture::TearDown();
        fs::remove_all(folder);
    }
    std::optional<std::string> problem() { return model->serverFile().problem.get(); }

    // The random part of the name keeps two runs at the same time from sharing one folder and
    // deleting each other's files.
    const fs::path folder = fs::temp_directory_path() / ("mirovan-viewer-server-" + Uuid::random().text());
    ScrcpyServerPlaces places;
};

TEST_F(ScrcpyServerChoiceTest, WithoutAServerFileTheChosenOneIsCopiedNamedAndStreams) {
    FakePhone phone(stream(portrait));
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel(places);
    viewer.startConnection();
    ASSERT_TRUE(advanceUntil([&] { return viewer.state.get().kind() == DeviceViewerState::Kind::failed; }));
    const std::string missing = ScrcpySessionError::description(ScrcpySessionError::Kind::serverResourceMissing, 0);
    EXPECT_EQ(viewer.state.get().text(), missing);
    EXPECT_EQ(problem(), missing);
    EXPECT_EQ(serverStarts(phone.device), 0);

    // A file that is no server is refused with its reason and changes nothing else.
    std::ofstream(folder / "notes.txt") << std::string(3000, 'n');
    viewer.chooseServerFile(folder / "notes.txt");
    // The answer to a choice comes later, so the test waits until the text is no longer the first
    // problem and only then reads the new one.
    ASSERT_TRUE(waitFor([&] { return problem() != missing; }));
    EXPECT_EQ(problem(), "notes.txt is not the scrcpy server: it is not a zip archive.");
    EXPECT_FALSE(settings.contains(ScrcpySession::serverPathSetting));
    EXPECT_FALSE(fs::exists(places.ownCopy));

    const fs::path downloaded = folder / "Downloads" / "scrcpy-server-v4.1";
    fs::create_directories(downloaded.parent_path());
    writeFakeServerJar(downloaded);
    viewer.chooseServerFile(downloaded);
    // There is no second startConnection: a usable file is enough to take the viewer from failed
    // to streaming.
    ASSERT_TRUE(advanceUntil([&] { return streaming(); }));
    EXPECT_EQ(problem(), std::nullopt);
    // The file in use is the viewer's own copy and not the download, and the stored setting names
    // the same copy.
    EXPECT_EQ(viewer.serverFile().fileInUse.get(), places.ownCopy);
    EXPECT_EQ(settings.stringValue(ScrcpySession::serverPathSetting), places.ownCopy.string());
    const std::string jar = fakeServerJar();
    EXPECT_EQ(
        settings.stringValue(ScrcpyServerChoice::digestSetting),
        QCryptographicHash::hash(QByteArray::fromStdString(jar), QCryptographicHash::Sha256).toHex().toStdString());
    // What reached the phone is the chosen file, byte for byte.
    const auto pushed = phone.device.pushedFiles()[ScrcpySession::phoneServerPath];
    EXPECT_EQ(std::string(pushed.begin(), pushed.end()), jar);
}

TEST_F(ScrcpyServerChoiceTest, AServerOfAnotherVersionFailsWithOneSentenceAndAsksForAnother) {
    FakeScrcpyServer::Script script = stream(portrait);
    // The file is found in its place as usual; it is the version the fake server's script gives,
    // 2.4, that makes the session fail.
    script.version = "2.4";
    FakePhone phone(script);
    fs::create_directories(places.installs[0].parent_path());
    writeFakeServerJar(places.installs[0]);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel(places);
    viewer.startConnection();
    ASSERT_TRUE(advanceUntil([&] { return viewer.state.get().kind() == DeviceViewerState::Kind::failed; }));
    const std::string sentence = "The scrcpy server file is version 2.4, but Mirovan needs version 4.1.";
    EXPECT_EQ(viewer.state.get().text(), sentence);
    EXPECT_EQ(problem(), sentence);
    // The refused file is still reported as the one in use, next to the problem it caused.
    EXPECT_EQ(viewer.serverFile().fileInUse.get(), places.installs[0]);
}

}  // namespace
}  // namespace mirovan::viewertest
