/*
 * Drives the whole program with real X clicks and keys against a fake phone and a fake scrcpy
 * server, to check how a user without a server file gets one. The fixture first empties the places
 * where a server could be found, so each test decides what exists: one answers the file chooser,
 * the other plants a jar in an install place. That preparation comes before launch(), and the
 * phone is connected after it. From then on the tests pump events until the viewer's state or a
 * widget shows the outcome.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

#include "app/ProgramWithPhone.h"
#include "app/ServerFileRow.h"
#include "app/SettingsView.h"
#include "device/viewer/ScrcpyServerChoice.h"
#include "fakes/TemporaryHome.h"
#include "stage/canvas/PhoneSetupView.h"
#include "stage/canvas/ScreenStatusView.h"
#include "stage/canvas/ServerFileNotice.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A null window gives null, so the caller's ASSERT_NE reports a window that is not open.
template <class View>
View* shownIn(QWidget* window) {
    return window ? childOfType<View>(window) : nullptr;
}

// A new user's computer: a fresh home, no setting and no environment variable naming
// the server file, and no scrcpy install in the places searched. Its own CTest entry
// runs it under Xvfb.
class ServerFileX11Test : public ProgramWithPhone {
protected:
    void SetUp() override {
        ProgramWithPhone::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // steps below would still run.
        if (IsSkipped())
            return;
        settings.remove(ScrcpySession::serverPathSetting);
        // The value is copied into a string before unsetenv, which may invalidate the pointer. If
        // the variable was unset, savedVariable stays empty and TearDown restores nothing.
        if (const char* named = std::getenv(ScrcpySession::serverPathVariable))
            savedVariable = named;
        ::unsetenv(ScrcpySession::serverPathVariable);
        home.emplace();
        const fs::path path = std::getenv("HOME");
        places = ScrcpyServerPlaces::standard(path, path / "data" / "mirovan");
        // Both install places lie under the temporary home, so a scrcpy installed on the computer
        // running the test cannot change the result.
        places.installs = {path / "usr-share" / "scrcpy-server", path / ".local/share/scrcpy/scrcpy-server"};
        serverPlaces = places;
    }
    // Also runs after a skip, when both optionals are empty and there is nothing to undo.
    void TearDown() override {
        ProgramWithPhone::TearDown();
        home.reset();
        if (savedVariable)
            ::setenv(ScrcpySession::serverPathVariable, savedVariable->c_str(), 1);
    }

    // xdotool works in screen coordinates, hence the mapping. The click travels through the X
    // server, so the widget's window must already be exposed, and callers pump events to see the
    // effect.
    void click(QWidget& widget) {
        const QPoint at = widget.mapToGlobal(widget.rect().center());
        x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // The file chooser once it is shown, or null.
    static QFileDialog* shownChooser() {
        // Hidden choosers are passed over, so one that was answered earlier is not mistaken for
        // the next.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* chooser = qobject_cast<QFileDialog*>(window); chooser && chooser->isVisible())
                return chooser;
        return nullptr;
    }
    // Answers the file chooser as a user does: types the path into its name field.
    void typeIntoTheChooser(const fs::path& file) {
        QFileDialog* chooser = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (chooser = shownChooser()) != nullptr; }));
        // Typed keys go to whatever has the focus, so the window and then its name field are
        // waited for before typing.
        chooser->activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return chooser->isActiveWindow(); }));
        // This is the object name Qt's own dialog gives its name field; a native chooser would
        // have no such child.
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return name->hasFocus(); }));
        x11test::xdotool({"type", "--delay", "5", QString::fromStdString(file.string())});
        // Return is held back until the whole path has arrived, or a partial path would be
        // submitted.
        ASSERT_TRUE(pumpUntil([&] { return name->text() == QString::fromStdString(file.string()); }));
        x11test::xdotool({"key", "Return"});
    }
    DeviceViewerModel& viewer() { return app->model().device(); }

    std::optional<TemporaryHome> home;
    std::optional<std::string> savedVariable;
    // Kept so that tests can plant files in the install places and check the program's own copy.
    ScrcpyServerPlaces places;
};

TEST_F(ServerFileX11Test, TheServerChosenInThePhoneSetupWindowStreamsTheFakePhoneAndAgainAfterARestart) {
    launch();
    ASSERT_TRUE(adb.connect(device.serial()));
    ASSERT_TRUE(pumpUntil([&] { return viewer().state.get().kind() == DeviceViewerState::Kind::failed; }, 30s));
    EXPECT_EQ(scrcpy->serverCommandLine(), "") << "no server was started";
    auto* status = shownIn<ScreenStatusView>(app->window("stage"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->offersServerFile());
    EXPECT_TRUE(status->text().subtitle.startsWith("Mirovan needs the scrcpy server 4.1 file"));

    app->openWindow("phone-setup");
    QWidget* setup = app->window("phone-setup");
    auto* notice = shownIn<ServerFileNotice>(setup);
    ASSERT_NE(notice, nullptr);
    // windowHandle() is null until the native window exists, and a click reaches the notice only
    // once that window is exposed.
    ASSERT_TRUE(pumpUntil([&] { return setup->windowHandle() && setup->windowHandle()->isExposed(); }));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->problem().text(), status->text().subtitle);

    // A file that is no server is refused with its reason, and nothing streams.
    const fs::path notes = fs::path(std::getenv("HOME")) / "Downloads" / "notes.txt";
    fs::create_directories(notes.parent_path());
    std::ofstream(notes) << std::string(3000, 'n');
    click(notice->chooseButton());
    typeIntoTheChooser(notes);
    // Waiting only for the file's name tells the refusal from the earlier sentence; the full
    // comparison below then shows the whole text if it differs.
    ASSERT_TRUE(pumpUntil([&] { return notice->problem().text().startsWith("notes.txt"); }));
    EXPECT_EQ(notice->problem().text(), "notes.txt is not the scrcpy server: it is not a zip archive.");
    EXPECT_FALSE(viewer().state.get().isStreaming());

    const fs::path downloaded = notes.parent_path() / "scrcpy-server-v4.1";
    testing::writeFakeServerJar(downloaded);
    click(notice->chooseButton());
    typeIntoTheChooser(downloaded);
    ASSERT_TRUE(pumpUntil([&] { return viewer().state.get().isStreaming(); }, 60s));
    ASSERT_TRUE(pumpUntil([&] { return !notice->isVisible(); }));
    EXPECT_TRUE(fs::exists(places.ownCopy));
    // The setting names the program's copy and not the file picked, which is why the download can
    // be deleted before the second run.
    EXPECT_EQ(settings.stringValue(ScrcpySession::serverPathSetting), places.ownCopy.string());
    const std::string digest = settings.stringValue(ScrcpyServerChoice::digestSetting);
    // A SHA-256 digest has 32 bytes, written as two hex digits each: 64 characters.
    EXPECT_EQ(digest.size(), 64u);

    // The settings window shows the file in use, with Change….
    app->openWindow("settings");
    auto* row = shownIn<ServerFileRow>(app->window("settings"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->file().text(), QString::fromStdString(places.ownCopy.string() + "\nSHA-256 " + digest));
    EXPECT_EQ(row->changeButton().text(), "Change\u2026");

    // The next run finds the copy with nothing chosen.
    app.reset();
    // With the picked file gone, the second run has only the copy and the stored settings to go
    // by.
    fs::remove(downloaded);
    launch();
    ASSERT_TRUE(pumpUntil([&] { return viewer().state.get().isStreaming(); }, 60s));
    EXPECT_EQ(viewer().serverFile().fileInUse.get(), places.ownCopy);
    EXPECT_EQ(viewer().serverFile().problem.get(), std::nullopt);
}

TEST_F(ServerFileX11Test, AServerOfAnotherVersionIsNamedOnTheStageInOneSentence) {
    testing::FakeScrcpyServer::Script script;
    script.stream = testing::H264TestStream::make(64, 96, 4);
    script.version = "3.3.4";
    // The fixture's fake is replaced before launch(), so the first connection already meets the
    // one that reports 3.3.4. The jar comes from the same helper as in the other test; only the
    // script sets the version.
    scrcpy.reset();
    scrcpy.emplace(device, script);
    fs::create_directories(places.installs[1].parent_path());
    testing::writeFakeServerJar(places.installs[1]);
    launch();
    ASSERT_TRUE(adb.connect(device.serial()));
    ASSERT_TRUE(pumpUntil([&] { return viewer().state.get().kind() == DeviceViewerState::Kind::failed; }, 30s));
    auto* status = shownIn<ScreenStatusView>(app->window("stage"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text().subtitle, "The scrcpy server file is version 3.3.4, but Mirovan needs version 4.1.");
    ASSERT_TRUE(status->offersServerFile());

    // The stage's own button asks for another file (once the first run's welcome, which
    // opens over it, is closed).
    if (QWidget* welcome = app->window("welcome"))
        welcome->close();
    QWidget* stage = app->window("stage");
    ASSERT_TRUE(pumpUntil([&] { return stage->windowHandle() && stage->windowHandle()->isExposed(); }));
    // The view gives its button as a rectangle in its own coordinates, not as a widget, so click()
    // cannot be used here.
    const QPoint at = status->mapToGlobal(status->serverFileButtonRect().center().toPoint());
    x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    QFileDialog* chooser = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (chooser = shownChooser()) != nullptr; }));
    EXPECT_EQ(chooser->windowTitle(), "Choose the scrcpy server 4.1 file");
    // Closes the chooser without a choice, so it is not left open when the fixture is torn down.
    chooser->reject();
}

}  // namespace
}  // namespace mirovan
