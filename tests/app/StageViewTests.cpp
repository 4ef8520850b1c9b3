/*
 * Drives the whole stage window against a fake Android phone on a private adb server and checks
 * what the user sees, what reaches the phone and what lands in the settings file. The fixture
 * builds phone, server, settings and application in that order, and tests reach the widgets
 * through `view` and the models through `app`. Two clocks run side by side: `pump` lets real time
 * pass while threads, sockets and Qt events do their work, and `executor.advance` moves the
 * model's own time for timers and delayed saves. Where a real pointer matters, tests use xdotool
 * and skip or fall back to sent events off the xcb platform. A test that relaunches the program
 * must reset `app` first and take `view` anew afterwards, since the old pointer dies with the old
 * window.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QScrollArea>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QWheelEvent>

#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

#include "app/AppTestSupport.h"
#include "app/MirovanApp.h"
#include "app/agent/AgentsToolbarButton.h"
#include "device/android/ScrcpyControlClient.h"
#include "device/android/ScrcpySession.h"
#include "device/viewer/AppleDevices.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/FakeTouchPanel.h"
#include "fakes/PrivateADBServer.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "library/ImportFailureAlert.h"
#include "library/VideoImportFlow.h"
#include "media/MediaTestSupport.h"
#include "media/scene/paint/GradientPainter.h"
#include "model/look/GradientPreset.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/FileSettingsStore.h"
#include "presenting/PresentationController.h"
#include "services/AnalyticsService.h"
#include "services/CrashReporter.h"
#include "stage/canvas/ScreenStatusView.h"
#include "stage/canvas/StageCanvas.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/BackgroundTile.h"
#include "stage/inspector/CuesSection.h"
#include "stage/inspector/DeveloperSection.h"
#include "stage/inspector/DeviceButtonTile.h"
#include "stage/inspector/GradientTiles.h"
#include "stage/inspector/InspectorTabPicker.h"
#include "stage/inspector/InspectorView.h"
#include "stage/inspector/StageCameraSection.h"
#include "stage/inspector/StatusBarSection.h"
#include "stage/model/StageModel.h"
#include "stage/window/CaptureControls.h"
#include "stage/window/DeviceOptionRow.h"
#include "stage/window/DevicePickerPopover.h"
#include "stage/window/DeviceStatusView.h"
#include "stage/window/FrameRateLabel.h"
#include "stage/window/PresentTargetActions.h"
#include "stage/window/RecordingCountdown.h"
#include "stage/window/RecordingDoneCard.h"
#include "stage/window/RecordingIndicator.h"
#include "stage/window/RecordingSourcesMenu.h"
#include "stage/window/RecordingTimer.h"
#include "stage/window/SourceToggleRow.h"
#include "stage/window/StageCameraPopover.h"
#include "stage/window/StageToast.h"
#include "stage/window/StageView.h"
#include "stage/window/StageWebcamBubble.h"
#include "stage/window/ViewOnlyNotice.h"
#include "ui/CanvasAspectMenu.h"
#include "ui/ChildrenOfType.h"
#include "ui/SegmentedPicker.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using namespace mirovan::testing;

// adb quotes the words of the package manager's command line.
bool isInstall(const std::string& line) {
    // The test looks for the two words separately because the quoting puts characters between
    // them: "pm 'install' ..." contains no plain "pm install". Both the fake phone's answer and
    // the tests' searches go through here, so they agree on what counts as an install.
    return line.starts_with("pm ") && line.find("install") != std::string::npos;
}

// A fake phone that answers what the device viewer and an app install ask of it.
struct FakePhone {
    // With `framesPerSecond`, the screen keeps moving at that rate.
    explicit FakePhone(std::string name, int framesPerSecond = 0)
        : scrcpy(device, script(std::move(name), framesPerSecond)) {
        // The reply depends on the exact property line but on the loose `isInstall` match for
        // installs, as the rest of an install line holds a file path that varies. Other commands
        // get empty output, so a new feature that reads a phone's answer needs its own branch
        // here.
        device.shellOutput = [](const std::string& line) -> std::string {
            if (line == "getprop ro.build.characteristics")
                return "phone\n";
            if (isInstall(line))
                return "Success\n";
            return "";
        };
    }
    // Static because it runs in the constructor's initializer list, before the members exist. The
    // phone's name is moved into the script, so the parameter is empty afterwards.
    static FakeScrcpyServer::Script script(std::string name, int framesPerSecond) {
        FakeScrcpyServer::Script script;
        script.deviceName = std::move(name);
        // The 64 × 96 picture size is relied on elsewhere: `phoneMessages` recognises messages by
        // it, and the wheel and pinch test computes its expected pixels from it. Change them
        // together.
        script.stream = H264TestStream::make(64, 96, framesPerSecond > 0 ? 30 : 4);
        script.pacedFramesPerSecond = framesPerSecond;
        return script;
    }
    // Has to stay above `scrcpy`: members are built in declaration order and the scrcpy server is
    // constructed with this device. On destruction the order turns round, so the server goes
    // before the device it was given.
    FakeADBDevice device;
    FakeScrcpyServer scrcpy;
};

// The application as the program builds it, on a private adb server with one streaming
// fake phone, its settings in a file of its own.
class StageViewTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The process id in the folder's name keeps test processes
    // running at the same time out of each other's files. The fake server jar written here is what
    // the constructor's server path setting points to.
    static void SetUpTestSuite() {
        folder = std::filesystem::temp_directory_path() / ("mirovan-stage-view-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        testing::writeFakeServerJar(folder / "scrcpy-server");
    }
    // The folder also holds the settings file, the projects and the files tests drop on the stage,
    // so one removal clears what the tests leave behind.
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    // The order counts. The Qt application must exist before widgets are made, the server path
    // must be in the settings before the program reads it, and the phone is connected to adb
    // before launch. The connection is an EXPECT because GoogleTest's fatal assertions cannot be
    // used in a constructor.
    StageViewTest() {
        apptest::ensureApplication();
        settings.setString(ScrcpySession::serverPathSetting, (folder / "scrcpy-server").string());
        EXPECT_TRUE(adb.connect(phone.device.serial()));
        launchApp();
    }
    // The program as it starts, on this test's settings and phone.
    void launchApp() {
        // The client is taken out once and captured by value, so the resolver stays usable after
        // this method returns.
        const ADBClient client = adb.client();
        // `background` is read here, at launch. A test that wants worker threads has to set it and
        // launch again; changing it under a running program has no effect on the services already
        // handed over.
        AppModel::Platform platform = apptest::testPlatform(executor, settings, secrets, analytics, background);
        platform.resolveADB = [client] { return client; };
        platform.projectsFolder = folder / "projects";
        // Assigning to `app` builds the new program before it destroys an old one, so a test that
        // relaunches calls `app.reset()` first to avoid two programs sharing the settings and the
        // phone.
        app = std::make_unique<MirovanApp>(AppDelegate::Services{platform, crashReporter, otherCopies, {}});
        app->launch({});
        // Found anew at each launch, as the view belongs to the window of that program. It is null
        // when the stage window or its view is missing, hence the ASSERT_NE many tests begin with.
        view = childOfType<StageView>(app->window("stage"));
    }
    // Ends the program while the phone, the adb server, the executor and the stores it was given
    // are still there.
    ~StageViewTest() override { app.reset(); }

    DeviceViewerModel& device() { return app->model().device(); }
    // Pumps the model's executor and Qt's events until `done`.
    bool pump(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
        // `done` is evaluated several times in a round and once more for the result, so a
        // condition must stand being repeated. If it already holds, nothing is pumped at all. The
        // limit is wall-clock time. A condition that stays false turns this into a plain wait, as
        // in `pump([] { return false; }, 1s)`, where the result is ignored.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            // Both queues need a turn in each round: the model's work sits on the manual executor,
            // which does not run by itself, and the widgets' work sits in Qt's event queue.
            // Serving one alone would stall steps that pass from one to the other.
            executor.runUntil(done, 20ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }
    bool streaming() { return device().state.get().isStreaming(); }
    // A section of an inspector tab, which is opened first.
    template <class Section>
    Section* deviceSection(InspectorTab tab = InspectorTab::device) {
        // The tab comes first because the search below goes through the inspector's current form.
        // A section that belongs to another tab gives null, which callers must check before use.
        view->inspector().setTab(tab);
        // Searches plain widgets and casts in C++, so a section class is found by its real type
        // without depending on Qt's meta-object information for it.
        for (QWidget* child : view->inspector().form()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<Section*>(child))
                return found;
        return nullptr;
    }
    // Plays a drag and a drop over the middle of the stage with events sent directly, so the
    // handlers have run when each `sendEvent` returns. The drop target is expected to show on
    // entry even for addresses the drop then refuses; `expectAccepted` is about the drop alone.
    // `data` lives on the stack and must outlast both events, which hold a pointer to it.
    void drop(const QList<QUrl>& urls, bool expectAccepted) {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        EXPECT_TRUE(view->dropTarget().isVisible());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &dropped);
        EXPECT_EQ(dropped.isAccepted(), expectAccepted) << urls.front().toString().toStdString();
        EXPECT_FALSE(view->dropTarget().isVisible());
    }

    static inline std::filesystem::path folder;
    // Removes a leftover file and hands the path back, so it can stand inside a member
    // initializer. The folder is shared by the suite, and without this a test would start with the
    // settings the previous one saved.
    static std::filesystem::path fresh(std::filesystem::path file) {
        std::filesystem::remove(file);
        return file;
    }

    // The declaration order below is part of the setup: the path comes before the store that opens
    // it, the store before the analytics and crash reporter built on it, and the executor before
    // `otherCopies`. `app` comes after them all, so it is destroyed before what it uses.
    std::filesystem::path settingsFile = fresh(folder / "settings.json");
    FakePhone phone{"Fake Phone"};
    PrivateADBServer adb;
    ManualExecutor executor;
    FileSettingsStore settings{settingsFile};
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    CrashReporter crashReporter{settings};
    apptest::FakeOtherCopies otherCopies{executor};
    // Where the program's blocking work runs: inline on the test's executor unless a test
    // gives threads.
    Executor* background = nullptr;
    std::unique_ptr<MirovanApp> app;
    StageView* view = nullptr;
};

TEST_F(StageViewTest, TheToolbarShowsTheStreamingPhoneAndThePickerConnectsTheRowClicked) {
    ASSERT_NE(view, nullptr);
    // Streaming is waited for first, because the name, the dot's colour and the connected row all
    // come from a live session.
    ASSERT_TRUE(pump([&] { return streaming(); }));
    DeviceStatusView& status = view->deviceStatus();
    EXPECT_EQ(status.text(), "Fake Phone");
    EXPECT_EQ(status.dotColor(), QColor(52, 199, 89));
    EXPECT_EQ(view->aspectMenu().text(), "Any Size");
    // The toolbar keeps the status to the left of the aspect menu.
    EXPECT_LT(status.geometry().right(), view->aspectMenu().geometry().left());

    // A second complete fake phone on the same adb server, so that choosing its row later starts a
    // real session and does not merely change a label.
    FakePhone second("Second Phone");
    ASSERT_TRUE(adb.connect(second.device.serial()));
    status.click();
    DevicePickerPopover* picker = status.picker();
    ASSERT_TRUE(picker && status.isPresented());
    // The rescan the picker asks for lists both phones.
    ASSERT_TRUE(pump([&] { return device().devices.get().size() == 2; }));
    // adb's list order is not relied on: the second phone is picked out by its serial. Its entry
    // is kept as the scan reported it, to be reused in the list made up below.
    const AndroidDevice secondDevice = device().devices.get()[0].serial == second.device.serial()
                                           ? device().devices.get()[0]
                                           : device().devices.get()[1];
    using State = AndroidDevice::State;
    // Replaces the scanned list with six entries to cover the states a row can have. The first two
    // carry the serials of the running fakes, so row 0 can be the connected one and row 1 can be
    // connected to; the rest exist in this list alone.
    device().devices = std::vector<AndroidDevice>{
        {phone.device.serial(), State::device, "Fake_Phone", std::nullopt},
        secondDevice,
        {"R58M", State::unauthorized, std::nullopt, std::nullopt},
        {"0123456789", State::offline, std::nullopt, std::nullopt},
        {"emulator-5554", State::device, "sdk_gphone64", std::nullopt},
        {"192.168.1.5:5555", State::device, "Pixel_8", std::nullopt},
    };
    // Fatal, since the lines below index six rows. Events are then processed so that the new rows
    // have been laid out before widths, positions and pictures are read.
    ASSERT_EQ(picker->rows().size(), 6u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker->rows()[0]->isConnected());
    EXPECT_FALSE(picker->rows()[1]->isConnected());
    // Unauthorized and offline phones, rows 2 and 3, cannot be chosen; an emulator and a phone
    // reached over the network can.
    const std::vector<bool> usable{true, true, false, false, true, true};
    std::vector<int> darkest;
    for (std::size_t i = 0; i < 6; ++i) {
        DeviceOptionRow* row = picker->rows()[i];
        EXPECT_EQ(row->isEnabled(), usable[i]) << row->shown().title;
        EXPECT_EQ(row->width(), picker->rows()[0]->width());
        const QImage image = row->grab().toImage();
        // The darkest pixel stands for the strength of a row's text. `qGray` runs from 0 for black
        // to 255 for white, so the search starts at 255 and goes down. If a usable row's darkest
        // pixel is 30, a dimmed row's has to be above 70 to pass the comparison below.
        int ink = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink = std::min(ink, qGray(image.pixel(x, y)));
        darkest.push_back(ink);
    }
    // Rows that cannot be used are drawn dimmed.
    EXPECT_GT(darkest[2], darkest[0] + 40);
    EXPECT_GT(darkest[3], darkest[4] + 40);
    // Rows stack down the popover in list order.
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_GT(picker->rows()[i]->y(), picker->rows()[i - 1]->y());

    // The popover closes within the click, while the connection takes time. The wait asks for the
    // serial as well as for streaming, because the first phone's session could still satisfy
    // `streaming()` alone.
    picker->rows()[1]->click();
    EXPECT_FALSE(status.isPresented());
    ASSERT_TRUE(pump([&] { return streaming() && device().connectedSerial.get() == second.device.serial(); }));
    EXPECT_TRUE(second.scrcpy.serverRunning());
    EXPECT_EQ(status.text(), "Second Phone");
}

TEST_F(StageViewTest, TheFrameRateComesAndGoesWithItsSettingAndCountsThePhonesFrames) {
    FrameRateLabel* frameRate = view->frameRate();
    ASSERT_NE(frameRate, nullptr);
    // `isVisibleTo` asks whether the label would show if its window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(frameRate->isVisibleTo(view));
    app->model().showsFrameRate() = true;
    EXPECT_TRUE(frameRate->isVisibleTo(view));
    // The default passed is the opposite of the value expected, here and at the end of the test. A
    // setting that was never written would return the default and fail.
    EXPECT_TRUE(settings.boolValue("showsFrameRate", false));

    // Paced at 20 frames a second, unlike the fixture's phone, so there is a steady rate to count.
    FakePhone moving("Moving Phone", 20);
    ASSERT_TRUE(adb.connect(moving.device.serial()));
    device().connectAndroid({moving.device.serial(), AndroidDevice::State::device, "Moving_Phone", std::nullopt});
    ASSERT_TRUE(pump([&] { return streaming() && device().connectedSerial.get() == moving.device.serial(); }));
    // Readings a quarter of a second apart once a whole second has streamed. A loaded
    // machine can hand frames over late and in bunches, so three readings in a row at
    // the phone's rate (give or take one) within ten seconds are asked for.
    pump([] { return false; }, 1s);
    QStringList readings;
    int inARow = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // One reading outside 19 to 21 starts the count again. Readings of 20, 17, 20, 21, 19 give
    // counts of 1, 0, 1, 2, 3, and the loop ends at the fifth. If time runs out first, the
    // readings collected are printed with the failure.
    while (inARow < 3 && std::chrono::steady_clock::now() < giveUp) {
        const auto next = std::chrono::steady_clock::now() + 250ms;
        pump([&] { return std::chrono::steady_clock::now() >= next; });
        // The label is refreshed by hand, so a reading belongs to this moment and not to whenever
        // the label last updated itself.
        frameRate->refresh();
        readings.push_back(frameRate->text());
        const bool near = readings.back() == "19 fps" || readings.back() == "20 fps" || readings.back() == "21 fps";
        inARow = near ? inARow + 1 : 0;
    }
    EXPECT_EQ(inARow, 3) << readings.join(", ").toStdString();

    app->model().showsFrameRate() = false;
    EXPECT_FALSE(frameRate->isVisibleTo(view));
    EXPECT_FALSE(settings.boolValue("showsFrameRate", true));
}

TEST_F(StageViewTest, ThePhonesOwnFingersCarryTheStagePointerAndShowBesideIt) {
    // Scripted before the first pump, so before anything asks the phone.
    touchTwoFingers(phone.device, "\n");
    const StageCanvas& canvas = view->canvas();
    const CanvasPointerState& pointer = *canvas.pointer();
    // A non-empty finger list shows that the second finger has arrived too, so the pointer and the
    // list can be compared from here on.
    ASSERT_TRUE(pump([&] { return !pointer.fingers.get().empty(); }));
    EXPECT_TRUE(pointer.isPressed());
    // Fatal because the point is optional and is dereferenced just below.
    ASSERT_TRUE(pointer.point.get());
    // The camera is not zoomed, so the lead finger is where its picture point is on the stage.
    const Point lead = canvas.layout().stagePointOnPicture({0.25, 0.25});
    EXPECT_NEAR(pointer.point.get()->x, lead.x, 1e-6);
    EXPECT_NEAR(pointer.point.get()->y, lead.y, 1e-6);
    // The list holds the second finger alone, at three quarters of the picture. The first, at one
    // quarter, is carried by the stage pointer and must not be drawn a second time.
    EXPECT_EQ(pointer.fingers.get(), canvas.layout().stageFingers({{0.75, 0.75}}));
}

TEST_F(StageViewTest, AnAppDroppedOnTheStageIsPushedAndInstalledWithItsNotice) {
    ASSERT_TRUE(pump([&] { return streaming(); }));
    // The capital extension is deliberate: a drop has to be recognised as an app whatever the case
    // of ".apk". The file need not be a real app, since the fake phone answers "Success" to an
    // install line.
    const auto apk = folder / "Game.APK";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the drop reads it.
    std::ofstream(apk) << "PK not really an app";
    drop({QUrl::fromLocalFile(QString::fromStdString(apk.string()))}, true);
    ASSERT_TRUE(pump([&] { return view->installStatus().isVisible(); }));
    EXPECT_EQ(view->installStatus().message(), "Installed Game.APK.");
    const auto lines = phone.device.shellCommands();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return isInstall(line) && line.find("Game.APK") != std::string::npos;
    }));
    // Compares the pushed bytes with what was written, so a push that created the right name with
    // empty or cut content would fail.
    const auto pushed = phone.device.pushedFiles();
    EXPECT_TRUE(std::any_of(pushed.begin(), pushed.end(), [](const auto& file) {
        return file.first.find("Game.APK") != std::string::npos &&
               std::string(file.second.begin(), file.second.end()) == "PK not really an app";
    }));
    // The notice lasts four seconds of the model's time: 3.9 s after it appears it is still there,
    // 4.1 s after it is gone. No real waiting is involved.
    executor.advance(3.9s);
    EXPECT_TRUE(view->installStatus().isVisible());
    executor.advance(0.2s);
    EXPECT_FALSE(view->installStatus().isVisible());
}

TEST_F(StageViewTest, OtherFilesAreImportedAndWebAddressesRefused) {
    // The address ends in ".apk", so it is the missing local file and not the extension that gets
    // it refused. Nothing is imported either, so neither an alert nor an install notice may
    // follow.
    drop({QUrl("https://example.com/app.apk")}, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(ImportFailureAlert::shown(), nullptr);
    EXPECT_FALSE(view->installStatus().isVisible());

    const auto text = folder / "notes.txt";
    std::ofstream(text) << "not a movie";
    // The drop itself is accepted although the text file is no movie: the failure is found later
    // by the import, and shows as an alert and not as a refused drop.
    drop({QUrl::fromLocalFile(QString::fromStdString(text.string()))}, true);
    ASSERT_TRUE(pump([&] { return ImportFailureAlert::shown() && ImportFailureAlert::shown()->isVisible(); }));
    QMessageBox* alert = ImportFailureAlert::shown();
    EXPECT_EQ(alert->windowTitle(), "Can't Import");
    EXPECT_EQ(alert->text(), "Can't Import");
    // The alert's detail is compared with the model's own failure text, and accepting the alert
    // must clear that failure, or the model would go on holding an error the user has already
    // seen.
    EXPECT_EQ(alert->informativeText().toStdString(), *app->model().videoImport().failure());
    alert->accept();
    EXPECT_FALSE(app->model().videoImport().failure());
}

// The end of the program stops an import from a drop: the worker it runs on is free at
// once, and no half-made project stays behind.
TEST_F(StageViewTest, ARecordingDroppedOnTheStageStopsImportingWhenTheProgramEnds) {
    // The program's blocking work on threads of its own, as in the real program.
    ThreadPool workers(2, "Stage.Drop.Tests");
    // The constructor has already launched a program with its work inline on the executor. It has
    // to end before the pool is set and a second one is launched, since the choice is read at
    // launch. With inline work, the import could not be under way on another thread when the
    // program ends.
    app.reset();
    background = &workers;
    launchApp();
    const auto movie = folder / "Dropped.mp4";
    // A long recording gives the test time to end the program in the middle of the import. A short
    // one could be finished before the reset below.
    test::makeLongRecording(movie);
    // Puts an install notice up by hand, so that the import's notice has something to lie over.
    view->showInstallStatus("Installed Game.APK.");
    drop({QUrl::fromLocalFile(QString::fromStdString(movie.string()))}, true);
    const auto bundle = folder / "projects" / "Dropped.mirovan";
    // The segments file inside the bundle shows that the import has begun to write the project.
    // Ending the program sooner would prove nothing, as there would be no half-made bundle to
    // remove.
    ASSERT_TRUE(pump([&] { return std::filesystem::exists(bundle / "recording" / "segments.json"); }, 60s));
    // The import's notice lies over the install's, which stays.
    EXPECT_TRUE(view->importProgress().isVisible());
    EXPECT_TRUE(view->installStatus().isVisible());
    app.reset();
    // The program is gone, so there is nothing left to pump; the removal happens on the worker
    // threads and is polled for with plain sleeps. `workers` outlives the program here and keeps
    // those threads running.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (std::filesystem::exists(bundle) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(std::filesystem::exists(bundle));
}

TEST_F(StageViewTest, DraggingThePhoneToTheCentreStoresItAndCtrlZPutsItBack) {
    AppearanceSettings& appearance = app->model().appearance();
    Appearance look = appearance.value();
    look.stagePhoneOffset = {0.2, 0};
    appearance.setValue(look);
    executor.advance(1s);  // a step of its own
    StageCanvas& canvas = view->canvas();
    // Brings the layout up to date with the offset just set, so the positions read below are those
    // of the moved phone.
    canvas.relayout();
    const StageLayout& layout = canvas.layout();
    const QPointF phone(layout.phonePosition.x, layout.phonePosition.y);
    const QPointF centre(layout.stage.midX(), layout.stage.midY());
    // Makes sure the phone really stands off centre. Without some distance to cover, the drag
    // would pass without having moved anything.
    ASSERT_GT(phone.x() - centre.x(), 50);
    // A press on the backdrop beside the phone moves it with the pointer.
    const QPointF start(phone.x() - layout.phoneSize.width / 2 - 40, phone.y());
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Ten equal steps along the vector from the phone to the centre. The pointer starts beside the
    // phone, but the phone moves by the same distance as the pointer, so the last step brings the
    // phone's centre onto the stage's.
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, start + (centre - phone) * step / 10.0, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + (centre - phone), Qt::NoButton);
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));
    executor.advance(1s);
    // A second store opened on the same file reads what is on disk, not what the running program
    // holds in memory. The second of model time before it lets the delayed save happen; without it
    // the file could still have the old offset.
    EXPECT_EQ(Appearance::load(FileSettingsStore(settingsFile)).stagePhoneOffset, (Point{0, 0}));

    // The action is found by its key and not by its title, so the test also proves that Ctrl+Z is
    // bound on the stage view.
    QAction* undo = nullptr;
    for (QAction* action : view->actions())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Z))
            undo = action;
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0.2, 0}));
    executor.advance(1s);
    EXPECT_EQ(Appearance::load(FileSettingsStore(settingsFile)).stagePhoneOffset, (Point{0.2, 0}));
}

}  // namespace
}  // namespace mirovan

namespace mirovan {
namespace {

TEST_F(StageViewTest, TheCountdownShowsOnlyWhileCountingAndTheTimerTicksFromTheStart) {
    StageRecorder& recorder = app->model().stage().recorder();
    using Kind = StageRecorder::State::Kind;
    RecordingCountdown& countdown = view->countdown();
    EXPECT_FALSE(countdown.isVisibleTo(view));
    // The recorder's state is assigned directly here and below, so the widgets react to each state
    // without a real recording behind it.
    recorder.stateChanges() = StageRecorder::State{Kind::countingDown, 3};
    EXPECT_TRUE(countdown.isVisibleTo(view));
    EXPECT_EQ(countdown.number(), 3);
    // The countdown must let clicks through to the stage under it.
    EXPECT_TRUE(countdown.testAttribute(Qt::WA_TransparentForMouseEvents));
    recorder.stateChanges() = StageRecorder::State{Kind::countingDown, 2};
    EXPECT_EQ(countdown.number(), 2);

    // The timer gets its own date, read through a lambda that refers to `now`, and the executor
    // for its ticks. The two are moved separately: advancing the executor fires a tick, while
    // `now` decides what the tick shows. So `now` has to be changed first.
    Date now{1000};
    RecordingTimer timer(recorder, Qt::Horizontal, executor, [&] { return now; });
    EXPECT_EQ(timer.text(), QString());
    EXPECT_EQ(timer.indicator().glyph(), RecordingIndicator::Glyph::record);
    StageRecorder::State recording{Kind::recording};
    // The recording began 64.6 s ago, which reads "01:04" as fractions are cut off. At 64.9 s it
    // still reads "01:04", and at 65.1 s, after the next whole second at 65, "01:05".
    recording.since = Date{1000 - 64.6};
    recorder.stateChanges() = recording;
    EXPECT_FALSE(countdown.isVisibleTo(view));
    EXPECT_EQ(timer.text(), QStringLiteral("01:04"));
    EXPECT_EQ(timer.indicator().glyph(), RecordingIndicator::Glyph::recording);
    // The next tick comes when a whole second has passed since the start.
    now.secondsSinceReferenceDate += 0.3;
    executor.advance(300ms);
    EXPECT_EQ(timer.text(), QStringLiteral("01:04"));
    now.secondsSinceReferenceDate += 0.2;
    executor.advance(200ms);
    EXPECT_EQ(timer.text(), QStringLiteral("01:05"));
    // A clock that went back shows no negative time.
    now = Date{900};
    executor.advance(1s);
    EXPECT_EQ(timer.text(), QStringLiteral("00:00"));

    StageRecorder::State paused{Kind::paused};
    // A paused recording shows its stored elapsed time. The date still stands before the start, so
    // a timer that went on computing from `since` would not show "01:05".
    paused.elapsed = 65.4;
    recorder.stateChanges() = paused;
    EXPECT_EQ(timer.text(), QStringLiteral("01:05"));
    EXPECT_EQ(timer.indicator().glyph(), RecordingIndicator::Glyph::paused);
    recorder.stateChanges() = StageRecorder::State{Kind::stopping};
    EXPECT_EQ(timer.text(), QString());
    EXPECT_EQ(timer.indicator().glyph(), RecordingIndicator::Glyph::record);
    // The time's place is kept from the first frame.
    EXPECT_GE(timer.sizeHint().width(), timer.fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    // Puts the program's recorder back to its resting state, since it was never really recording.
    recorder.stateChanges() = StageRecorder::State{};
}

TEST_F(StageViewTest, TheScreenShowsTheConnectionUntilThePhoneStreamsAndThenItsNameForAMoment) {
    ScreenStatusView& status = view->screenStatus();
    // The phone may already be streaming when the test gets here, so the connection text is looked
    // at only if it is still due.
    if (!streaming()) {
        EXPECT_TRUE(status.isVisibleTo(view));
        EXPECT_EQ(status.text().title, ScreenStatusText::of(device().state.get()).title);
    }
    ASSERT_TRUE(pump([&] { return streaming(); }));
    EXPECT_FALSE(status.isVisibleTo(view));
    ConnectedCaption& caption = view->connectedCaption();
    EXPECT_TRUE(caption.isVisibleTo(view));
    EXPECT_EQ(caption.deviceName(), QString::fromStdString(device().state.get().text()));
    // It covers the phone's screen as drawn, which may still be springing to the shape of
    // the first picture: centred on it, in whole pixels (up to a pixel more on each side).
    const QRectF screen = view->canvas().shownScreenRect().translated(view->canvas().pos());
    const QRectF shown = caption.geometry();
    EXPECT_NEAR(shown.center().x(), screen.center().x(), 1.5);
    EXPECT_NEAR(shown.center().y(), screen.center().y(), 1.5);
    EXPECT_NEAR(shown.width(), screen.width(), 2);
    EXPECT_NEAR(shown.height(), screen.height(), 2);
    // The caption stays for a full second of model time and is gone a tenth of a second later.
    executor.advance(1000ms);
    EXPECT_TRUE(caption.isVisibleTo(view));
    executor.advance(100ms);
    EXPECT_FALSE(caption.isVisibleTo(view));
}

// The fake phone is reached by host and port, as over wireless debugging.
TEST_F(StageViewTest, AWirelessPhoneGetsTheWifiTipForFourSeconds) {
    ASSERT_TRUE(pump([&] { return streaming(); }));
    EXPECT_TRUE(view->wifiTip().isVisibleTo(view));
    EXPECT_EQ(view->wifiTip().message(),
              QStringLiteral("Wi\u2011Fi can drop frames. Plug in USB for the smoothest picture."));
    // Visible after 3.9 s and gone after 4.1 s of the model's time, which pins the four seconds
    // without a real wait.
    executor.advance(3900ms);
    EXPECT_TRUE(view->wifiTip().isVisibleTo(view));
    executor.advance(200ms);
    EXPECT_FALSE(view->wifiTip().isVisibleTo(view));
}

// The root model keeps when the tip was shown: a stage window opened again on the same
// streaming phone does not repeat it within ten minutes.
TEST_F(StageViewTest, TheWifiTipIsNotRepeatedWhenTheStageWindowOpensAgain) {
    ASSERT_TRUE(pump([&] { return streaming(); }));
    // The first showing is a precondition: without it there would be no time on record, and the
    // missing tip at the end would prove nothing.
    ASSERT_TRUE(view->wifiTip().isVisibleTo(view));
    const auto shown = app->model().wifiHint().lastShown;
    ASSERT_TRUE(shown);
    // Another window stays open, so closing the stage does not quit.
    app->openWindow("library");
    app->window("stage")->close();
    // The window goes away through the event loop, so its end is waited for. From here `view`
    // points to a view that is gone, until it is looked up again after the reopening.
    ASSERT_TRUE(pump([&] { return app->window("stage") == nullptr; }));
    app->reopen();
    view = childOfType<StageView>(app->window("stage"));
    ASSERT_NE(view, nullptr);
    // The session outlives the window. That matters because a phone that had to connect again
    // would be a new occasion for the tip, not the same stream.
    ASSERT_TRUE(streaming());
    EXPECT_FALSE(view->wifiTip().isVisibleTo(view));
    EXPECT_EQ(app->model().wifiHint().lastShown, shown);
}

// The inspector's "Camera Settings…" asks through the stage controller; the
// bubble opens its settings a quarter second later.
TEST_F(StageViewTest, CameraSettingsFromTheInspectorOpenUnderTheBubbleAQuarterSecondLater) {
    // The settings button needs the webcam switched on in the look, and the popover opens under
    // the bubble, so the bubble has to be visible before the click.
    app->model().appearance().update([](Appearance& look) { look.recordsWebcam = true; });
    auto* camera = deviceSection<StageCameraSection>(InspectorTab::look);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->cameraSettings()->isEnabled());
    ASSERT_TRUE(pump([&] { return view->webcamBubble().isVisible(); }));
    camera->cameraSettings()->click();
    // The request has already been taken up and cleared when the click returns; what remains is
    // the delay. At 200 ms there is no popover, at 260 ms there is one, which brackets the 250 ms.
    EXPECT_FALSE(app->model().stage().isCameraSettingsRequested.get());
    executor.advance(200ms);
    EXPECT_EQ(view->webcamBubble().settingsPopover(), nullptr);
    executor.advance(60ms);
    ASSERT_NE(view->webcamBubble().settingsPopover(), nullptr);
    EXPECT_TRUE(view->webcamBubble().settingsPopover()->isVisible());
    view->webcamBubble().settingsPopover()->close();
}

// What Qt draws of a button's or an action's text: "&&" is one "&", and a lone "&" is
// not drawn but underlines the character after it.
QString drawnText(const QString& text) {
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // On an ampersand the index moves on, and the character after it is added whatever it is.
        // "A&&B" gives "A&B", "&File" gives "File", and an ampersand at the very end is dropped by
        // the break.
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        drawn += text[i];
    }
    return drawn;
}

// The texts of the stage's right-click menu as drawn, opened anew; separators read "-".
QStringList contextMenuTexts(StageView& view) {
    // Sends a right click to the canvas, which opens the menu before `sendEvent` returns. The menu
    // stays open afterwards for `contextAction` to search. Call this again after a change of
    // state, since the entries are made for the state at opening. With no menu the list is empty.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 200), view.canvas().mapToGlobal(QPoint(40, 200)));
    QApplication::sendEvent(&view.canvas(), &event);
    QStringList texts;
    if (!view.contextMenu())
        return texts;
    for (QAction* action : view.contextMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : drawnText(action->text()));
    return texts;
}

// Matches the text as drawn, so an entry is found by "Reset Position & Size" even though its
// stored text doubles the ampersand. A menu must have been opened through `contextMenuTexts`
// first; the result is null when no entry matches.
QAction* contextAction(StageView& view, const QString& text) {
    for (QAction* action : view.contextMenu()->actions())
        if (drawnText(action->text()) == text)
            return action;
    return nullptr;
}

TEST_F(StageViewTest, AnAmpersandInALabelIsDrawnAsItselfAndMarksNoMnemonic) {
    ASSERT_NE(view, nullptr);
    contextMenuTexts(*view);
    ASSERT_NE(view->contextMenu(), nullptr);
    // The menu's actions are collected first, then the buttons and actions found in each of the
    // three tabs. `emplace` ignores an object already present, so a toolbar button seen three
    // times counts once. The keys serve as identities and are not dereferenced later, when another
    // tab may be showing.
    std::map<const QObject*, QString> texts;  // each button and action once, with its text as set
    for (QAction* action : view->contextMenu()->actions())
        texts.emplace(action, action->text());
    QStringList labels;
    for (const InspectorTab tab : {InspectorTab::look, InspectorTab::live, InspectorTab::device}) {
        view->inspector().setTab(tab);
        QCoreApplication::processEvents();
        for (const QAbstractButton* button : view->findChildren<QAbstractButton*>())
            texts.emplace(button, button->text());
        for (const QAction* action : view->findChildren<QAction*>())
            texts.emplace(action, action->text());
        for (const QLabel* label : view->findChildren<QLabel*>()) {
            labels << label->text();
            // A label takes "&" as a mnemonic only with a buddy.
            if (label->text().contains(QLatin1Char('&')) && label->textFormat() != Qt::RichText) {
                EXPECT_EQ(label->buddy(), nullptr) << label->text().toStdString();
            }
        }
    }
    QStringList drawn;
    for (const auto& [owner, text] : texts) {
        // Qt derives an Alt shortcut from a single ampersand: "Position & Size" would underline
        // the space, and "&File" would claim Alt+F. A doubled ampersand yields an empty sequence,
        // which is what the texts must give.
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
        drawn << drawnText(text);
    }
    // The labels named with an ampersand: the phone's reset in the menu and the inspector,
    // and the inspector's section headers.
    EXPECT_EQ(drawn.count("Reset Position & Size"), 2) << drawn.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Pointer & Touches"));
    EXPECT_TRUE(labels.contains("Screen & Animations"));
}

TEST_F(StageViewTest, TheContextMenuFollowsTheInspectorAndTheRecorder) {
    StageModel& stage = app->model().stage();
    const QStringList idle = contextMenuTexts(*view);
    // The indexes used below rest on this count. Place 0 is the inspector entry, places 2 to 4 the
    // three ways to present, and the seven entries from 6 on are compared as a list, which makes
    // 13.
    ASSERT_EQ(idle.size(), 13) << idle.join('|').toStdString();
    EXPECT_EQ(idle[0], QStringLiteral("Hide Inspector"));
    for (int i = 0; i < 3; ++i) {
        const auto target = std::array{PresentationTarget::shareOnCall, PresentationTarget::fullScreen,
                                       PresentationTarget::floatPhone}[size_t(i)];
        EXPECT_EQ(idle[2 + i], presentTargetTexts(target).title);
        // The menu's copies carry no keys of their own. Qt treats two live actions with the same
        // shortcut as ambiguous and triggers neither.
        EXPECT_TRUE(view->contextMenu()->actions()[2 + i]->shortcut().isEmpty());
    }
    EXPECT_EQ(idle.mid(6), (QStringList{"Record", "-", "Projects\u2026", "Speaker Notes", "-",
                                        "Reset Position & Size", "Retry Connection"}));

    contextAction(*view, "Hide Inspector")->trigger();
    EXPECT_FALSE(stage.isInspectorPresented.get());
    EXPECT_FALSE(view->inspector().isVisible());
    EXPECT_EQ(contextMenuTexts(*view)[0], QStringLiteral("Show Inspector"));

    using Kind = StageRecorder::State::Kind;
    StageRecorder& recorder = stage.recorder();
    struct Case {
        Kind kind;
        QString record;
        bool enabled;
        QString pause;
    };
    // While a recording runs or is paused, place 6 offers to stop and a pause or resume entry is
    // inserted at 7. In the other three states there is no such entry and place 7 is the separator
    // again. "Record" stays enabled during the countdown but not while a recording is starting or
    // stopping.
    for (const Case& c : {Case{Kind::recording, "Stop Recording", true, "Pause Recording"},
                          Case{Kind::paused, "Stop Recording", true, "Resume Recording"},
                          Case{Kind::countingDown, "Record", true, {}}, Case{Kind::starting, "Record", false, {}},
                          Case{Kind::stopping, "Record", false, {}}}) {
        recorder.stateChanges() = StageRecorder::State{c.kind};
        const QStringList texts = contextMenuTexts(*view);
        SCOPED_TRACE(texts.join('|').toStdString());
        EXPECT_EQ(texts[6], c.record);
        EXPECT_EQ(contextAction(*view, c.record)->isEnabled(), c.enabled);
        EXPECT_EQ(texts[7], c.pause.isEmpty() ? QStringLiteral("-") : c.pause);
    }
    recorder.stateChanges() = StageRecorder::State{};

    AppearanceSettings& appearance = app->model().appearance();
    // Both values are moved off their defaults so that the reset has something to undo. The scale
    // is later checked as "no longer 0.7", which leaves the default free to change.
    appearance.update([](Appearance& look) {
        look.stagePhoneOffset = {0.2, -0.1};
        look.stagePhoneScale = 0.7;
    });
    contextMenuTexts(*view);
    contextAction(*view, "Reset Position & Size")->trigger();
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));
    EXPECT_NE(appearance.value().stagePhoneScale, 0.7);
    contextMenuTexts(*view);
    contextAction(*view, QStringLiteral("Projects\u2026"))->trigger();
    EXPECT_TRUE(pump([&] { return app->window("library") != nullptr; }));
}

// While the phone floats, "Reset Position & Size" puts the floating window back to its
// default size and leaves the stage's phone where the user put it.
TEST_F(StageViewTest, ResetPositionAndSizeActsOnTheFloatingPhoneWhileItFloats) {
    ASSERT_NE(view, nullptr);
    StageModel& stage = app->model().stage();
    AppearanceSettings& appearance = app->model().appearance();
    appearance.update([](Appearance& look) {
        look.stagePhoneOffset = {0.2, -0.1};
        look.stagePhoneScale = 0.7;
    });
    stage.floatPhone();
    ASSERT_EQ(stage.mode.get(), PresentationMode::floating);
    // While the phone floats, a size step writes the floating window's length, and the assertion
    // after it makes sure of that. An empty length means the default size, so the reset could not
    // be told from doing nothing without this step.
    stage.phoneSizing().makeSmaller();
    ASSERT_TRUE(appearance.value().floatingScreenLength);

    contextMenuTexts(*view);
    contextAction(*view, "Reset Position & Size")->trigger();
    EXPECT_EQ(appearance.value().floatingScreenLength, std::nullopt);
    // The stage's own offset and scale are compared with the values set at the start, since a
    // reset that cleared both places would satisfy the check on the floating length alone.
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0.2, -0.1}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.7);

    // A double click on the stage's backdrop is the same reset.
    stage.phoneSizing().makeSmaller();
    ASSERT_TRUE(appearance.value().floatingScreenLength);
    StageCanvas& canvas = *childOfType<StageCanvas>(view);
    // Close to the canvas's corner, where there is backdrop and no phone. The release after the
    // double click completes the gesture, so no button is left held on the canvas.
    const QPointF corner(4, 4);
    const QPointF global = canvas.mapToGlobal(corner);
    QMouseEvent twice(QEvent::MouseButtonDblClick, corner, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&canvas, &twice);
    QMouseEvent up(QEvent::MouseButtonRelease, corner, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&canvas, &up);
    EXPECT_EQ(appearance.value().floatingScreenLength, std::nullopt);
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0.2, -0.1}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.7);

    // Back on the stage, the same menu entry must act on the stage's phone again.
    stage.stopFloating();
    ASSERT_EQ(stage.mode.get(), PresentationMode::stage);
    contextMenuTexts(*view);
    contextAction(*view, "Reset Position & Size")->trigger();
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));
    EXPECT_NE(appearance.value().stagePhoneScale, 0.7);
}

// The canvas tells the stage where the phone stands (the standard shots aim there), and
// a pointer over the webcam bubble is over an overlay.
TEST_F(StageViewTest, TheCanvasTellsTheStageWhereThePhoneIsAndWhenThePointerIsOverTheBubble) {
    ASSERT_NE(view, nullptr);
    StageModel& stage = app->model().stage();
    AppearanceSettings& appearance = app->model().appearance();
    ASSERT_TRUE(pump([&] { return streaming(); }));
    // The result is ignored on purpose: if the two never agree, the comparison below fails and
    // prints both rectangles, which says more than a timed-out wait.
    pump([&] { return stage.stagePhoneFrame == view->canvas().layout().normalizedPhoneRect(); });
    const Rect centred = stage.stagePhoneFrame;
    EXPECT_EQ(centred, view->canvas().layout().normalizedPhoneRect());
    EXPECT_NEAR(centred.midX(), 0.5, 0.01);
    appearance.update([](Appearance& look) { look.stagePhoneOffset = {0.2, 0}; });
    // From the centre at 0.5, an offset of 0.2 takes the phone well past 0.6, so passing that mark
    // shows that the stage was told of the move.
    ASSERT_TRUE(pump([&] { return stage.stagePhoneFrame.midX() > 0.6; }));
    EXPECT_EQ(stage.stagePhoneFrame, view->canvas().layout().normalizedPhoneRect());

    // Returns without marking the test as skipped, because the part about the phone's frame has
    // been checked by now. The rest needs a real pointer.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The windows the stage opens by itself (the guide, the phone setup it offered before
    // the phone streamed) lie over its middle.
    for (const char* other : {"welcome", "phone-setup"})
        if (QWidget* window = app->window(other))
            window->close();
    appearance.update([](Appearance& look) { look.recordsWebcam = true; });
    StageWebcamBubble& bubble = view->webcamBubble();
    ASSERT_TRUE(pump([&] { return bubble.isVisible() && view->window()->windowHandle()->isExposed(); }));
    // The bubble's frame is in its parent's coordinates, so its position is taken off before
    // mapping to the screen. With the widget at (600, 300) and the frame's centre at (680, 360),
    // the point inside the widget is (80, 60).
    const QPoint middle = bubble.mapToGlobal((bubble.frame().center() - QPointF(bubble.pos())).toPoint());
    x11test::xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    EXPECT_TRUE(pump([&] { return stage.isPointerOverOverlay.get(); }, 5s));
    const QPoint away = view->canvas().mapToGlobal(QPoint(20, 20));
    x11test::xdotool({"mousemove", "--sync", QString::number(away.x()), QString::number(away.y())});
    EXPECT_TRUE(pump([&] { return !stage.isPointerOverOverlay.get(); }, 5s));
}

TEST_F(StageViewTest, TheToolbarsInspectorButtonShowsAndHidesItAndTheStageKeepsItsLeastWidth) {
    ASSERT_NE(view, nullptr);
    StageModel& stage = app->model().stage();
    const QWidget& area = *view->canvas().parentWidget();
    ASSERT_TRUE(stage.isInspectorPresented.get());
    // The stage area may be a hundred points narrower while the inspector is open. Both values are
    // checked, and the first again after reopening, so a minimum that is set once and not updated
    // would fail.
    EXPECT_EQ(area.minimumWidth(), 980);
    auto* button = view->findChild<QToolButton*>(QStringLiteral("inspector"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Inspector");
    EXPECT_EQ(button->toolTip(), "Show or hide the inspector (Alt+Ctrl+I)");
    EXPECT_FALSE(button->icon().isNull());

    button->click();
    EXPECT_FALSE(stage.isInspectorPresented.get());
    EXPECT_TRUE(view->inspector().isHidden());
    EXPECT_EQ(area.minimumWidth(), 1080);
    button->click();
    EXPECT_TRUE(stage.isInspectorPresented.get());
    EXPECT_FALSE(view->inspector().isHidden());
    EXPECT_EQ(area.minimumWidth(), 980);
}

// The window's group (status, aspect, capture controls), then the inspector's (Projects,
// Save Screenshot, agents, Inspector), left to right.
TEST_F(StageViewTest, TheToolbarKeepsTheWindowsItemsBeforeTheInspectorsGroup) {
    ASSERT_NE(view, nullptr);
    auto* toolbar = view->findChild<QWidget*>(QStringLiteral("stageToolbar"));
    ASSERT_NE(toolbar, nullptr);
    // Maps to the toolbar because the items may sit in containers of their own, where their own x
    // values could not be compared. A missing item is reported and counted as -1 instead of
    // crashing; the check is an EXPECT since a fatal assertion cannot leave a lambda that returns
    // a value.
    const auto left = [&](const QWidget* item) {
        EXPECT_NE(item, nullptr);
        return item ? item->mapTo(toolbar, QPoint()).x() : -1;
    };
    const int status = left(&view->deviceStatus());
    const int aspect = left(&view->aspectMenu());
    const int capture = left(childOfType<CaptureControls>(toolbar));
    const int projects = left(toolbar->findChild<QToolButton*>(QStringLiteral("projects")));
    const int screenshot = left(toolbar->findChild<QToolButton*>(QStringLiteral("saveScreenshot")));
    const int agents = left(childOfType<AgentsToolbarButton>(toolbar));
    const int inspector = left(toolbar->findChild<QToolButton*>(QStringLiteral("inspector")));
    EXPECT_LT(status, aspect);
    EXPECT_LT(aspect, capture);
    EXPECT_LT(capture, projects);
    EXPECT_LT(projects, screenshot);
    EXPECT_LT(screenshot, agents);
    EXPECT_LT(agents, inspector);
}

TEST_F(StageViewTest, ARecordingThatEndsInFullScreenShowsItsDoneCardOnceFullScreenEnds) {
    ASSERT_NE(view, nullptr);
    StageModel& stage = app->model().stage();
    stage.toggleFullScreen();
    ASSERT_TRUE(pump([&] { return stage.isFullScreen.get(); }));
    // A saved clip is what brings up the card. Setting it during full screen must leave the card
    // out, yet the clip has to be remembered, as the card appears from it once full screen ends.
    stage.recorder().lastClip = RecordedClip{folder / "Recording 2.mirovan", 12};
    EXPECT_EQ(view->doneCard(), nullptr);

    stage.toggleFullScreen();
    ASSERT_TRUE(pump([&] { return !stage.isFullScreen.get(); }));
    ASSERT_NE(view->doneCard(), nullptr);
    EXPECT_EQ(view->doneCard()->subtitle(), QStringLiteral("0:12 \u00B7 Recording 2.mirovan"));
    // Going full screen again keeps it back once more.
    stage.toggleFullScreen();
    ASSERT_TRUE(pump([&] { return stage.isFullScreen.get(); }));
    // `doneCard()` reads null again, so ask for the card anew after a change of full screen and do
    // not hold on to an earlier pointer.
    EXPECT_EQ(view->doneCard(), nullptr);
    stage.toggleFullScreen();
    ASSERT_TRUE(pump([&] { return !stage.isFullScreen.get(); }));
    EXPECT_NE(view->doneCard(), nullptr);
}

// Each overlay has its place in the stack, whichever came on the stage last: a card made
// after a recording still lies under the drop target of a recording dragged in.
TEST_F(StageViewTest, TheOverlaysLieInTheirFixedOrderWhicheverCameLast) {
    // The card is made now, after the other overlays. If new overlays were simply put on top, it
    // would come out above the drop target and the import's notice.
    app->model().stage().recorder().lastClip = RecordedClip{folder / "Recording 1.mirovan", 12};
    ASSERT_NE(view->doneCard(), nullptr);
    QWidget* stage = view->dropTarget().parentWidget();
    // The overlay's place among the stage's children, which are drawn first to last.
    const auto place = [stage](QWidget* overlay) {
        // Climbs to the ancestor that is a direct child of the stage, since an overlay may sit
        // inside a wrapper and only siblings can be compared. The overlay has to be somewhere
        // below the stage, or the climb would run out of parents.
        while (overlay->parentWidget() != stage)
            overlay = overlay->parentWidget();
        return stage->children().indexOf(overlay);
    };
    const std::vector<QWidget*> bottomToTop{&view->countdown(), view->doneCard(),       &view->viewOnlyNotice(),
                                            &view->dropHint(),  &view->dropTarget(),    &view->installStatus(),
                                            &view->wifiTip(),   &view->importProgress()};
    // Comparing neighbours is enough: if each lies below the next, the whole order holds.
    for (std::size_t i = 1; i < bottomToTop.size(); ++i)
        EXPECT_LT(place(bottomToTop[i - 1]), place(bottomToTop[i]))
            << bottomToTop[i]->metaObject()->className() << " " << i;
}

TEST_F(StageViewTest, TheDoneCardShowsTheSavedRecordingAndClosingLeavesARunningExportAlone) {
    StageRecorder& recorder = app->model().stage().recorder();
    ProjectExporter& exporter = app->model().stage().exporter();
    const auto bundle = folder / "Recording 1.mirovan";
    // 65.4 seconds read "1:05" on the card. The bundle does not exist on disk, which the missing
    // thumbnail and the failing export below depend on.
    recorder.lastClip = RecordedClip{bundle, 65.4};
    ASSERT_NE(view->doneCard(), nullptr);
    EXPECT_EQ(view->doneCard()->subtitle(), QStringLiteral("1:05 \u00B7 Recording 1.mirovan"));
    EXPECT_FALSE(view->dropHint().isVisible());
    // Lets the work queued for the thumbnail finish; otherwise an empty thumbnail would merely
    // mean that nothing had tried to load it yet.
    executor.runUntilIdle();
    EXPECT_FALSE(view->doneCard()->thumbnail());  // no such bundle: the placeholder stays

    // Its Export goes to the stage: a bundle that does not exist fails to export.
    view->doneCard()->exportButton().click();
    EXPECT_TRUE(pump([&] { return exporter.state().kind == ProjectExporter::State::Kind::failed; }));

    // The exporter's state is set by hand to look like an export half done. Closing the card
    // clears the clip but must leave this state as it is, whereas closing it after a failure,
    // further down, puts the exporter back to idle.
    exporter.setState(ProjectExporter::State::exporting(0.5));
    view->doneCard()->findChild<QToolButton*>("close")->click();
    EXPECT_FALSE(recorder.lastClip.get());
    EXPECT_EQ(view->doneCard(), nullptr);
    EXPECT_EQ(exporter.state().kind, ProjectExporter::State::Kind::exporting);

    exporter.setState(ProjectExporter::State::failed("Disk full."));
    // A new clip brings a new card, so the close button is looked up again on it.
    recorder.lastClip = RecordedClip{bundle, 3};
    view->doneCard()->findChild<QToolButton*>("close")->click();
    EXPECT_EQ(exporter.state(), ProjectExporter::State::idle());
}

// The banner follows the device viewer's word; "Got It" puts it away for good.
TEST_F(StageViewTest, TheViewOnlyNoticeShowsWhileTheViewerRaisesItAndGotItPutsItAwayForGood) {
    ASSERT_NE(view, nullptr);
    AppleDevices& apple = device().apple();
    ViewOnlyNotice& notice = view->viewOnlyNotice();
    EXPECT_FALSE(notice.isVisible());
    apple.showsViewOnlyNotice = true;
    ASSERT_TRUE(pump([&] { return notice.isVisible(); }));
    EXPECT_LE(notice.width(), ViewOnlyNotice::maximumWidth);
    // The banner is centred on the stage area and touches its top edge. One point of tolerance
    // covers the halves lost when an odd remainder is divided.
    EXPECT_NEAR(notice.x() + notice.width() / 2.0, view->canvas().parentWidget()->width() / 2.0, 1);
    EXPECT_EQ(notice.y(), 0);
    const auto labels = notice.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == "iPhone is view only" && label->isVisible();
    }));

    notice.gotItButton().click();
    // One click has three effects: the viewer's flag falls, the banner hides, and the seen key is
    // stored. The stored key is read with false as its default, so a missing key fails.
    EXPECT_FALSE(apple.showsViewOnlyNotice.get());
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(settings.boolValue(AppleDevices::viewOnlyNoticeSeenKey, false));
}

// Over the card the stage's own pointer goes away, and comes back when the card goes
// from under it.
TEST_F(StageViewTest, ThePointerOverTheDoneCardCountsAsOverAnOverlayUntilTheCardGoes) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs real X input";
    ASSERT_NE(view, nullptr);
    StageModel& stage = app->model().stage();
    StageRecorder& recorder = stage.recorder();
    const auto away = view->canvas().mapToGlobal(QPoint(20, 20));
    // The pointer is parked in a corner first. Were the card to appear under a pointer left there
    // by an earlier test, the flag would be raised before the test moves anything.
    x11test::xdotool({"mousemove", "--sync", QString::number(away.x()), QString::number(away.y())});
    recorder.lastClip = RecordedClip{folder / "Recording 3.mirovan", 4};
    ASSERT_NE(view->doneCard(), nullptr);
    ASSERT_TRUE(pump([&] { return view->doneCard()->isVisible() && view->window()->windowHandle()->isExposed(); }));
    EXPECT_FALSE(stage.isPointerOverOverlay.get());

    const QPoint card = view->doneCard()->mapToGlobal(view->doneCard()->rect().center());
    x11test::xdotool({"mousemove", "--sync", QString::number(card.x()), QString::number(card.y())});
    ASSERT_TRUE(pump([&] { return stage.isPointerOverOverlay.get(); }, 5s));
    x11test::xdotool({"mousemove", "--sync", QString::number(away.x()), QString::number(away.y())});
    ASSERT_TRUE(pump([&] { return !stage.isPointerOverOverlay.get(); }, 5s));

    x11test::xdotool({"mousemove", "--sync", QString::number(card.x()), QString::number(card.y())});
    ASSERT_TRUE(pump([&] { return stage.isPointerOverOverlay.get(); }, 5s));
    // The card vanishes while the pointer stays still, so no leaving of the card by movement
    // lowers the flag. It is read straight after, with no pumping in between: it must fall
    // together with the card.
    recorder.lastClip = std::nullopt;
    EXPECT_EQ(view->doneCard(), nullptr);
    EXPECT_FALSE(stage.isPointerOverOverlay.get());
}

// The card's Export: the look's settings from the button, a preset from its menu, and
// nothing while an export or its compression runs.
TEST_F(StageViewTest, TheDoneCardExportsWithTheLooksSettingsOrAPresetAndWaitsForABusyExporter) {
    ProjectExporter& exporter = app->model().stage().exporter();
    std::vector<std::optional<ExportPreset>> exports;
    // A click handler receives an empty optional when the look's settings are to be used, and a
    // preset when one was picked. Both land in `exports` in the order they came; the other actions
    // do nothing here.
    RecordingDoneCard::Actions actions{[] {}, [&](std::optional<ExportPreset> preset) { exports.push_back(preset); },
                                       [] {}, [] {}, [] {}, [] {}};
    const ExportSettings settings{RecordingFrameRate::thirty, RecordingResolution::p1440, RecordingFormat::h264};
    // Built on its own and not on the stage, so the test supplies the settings and actions. The
    // exporter is still the program's, whose states the card follows.
    RecordingDoneCard card(RecordedClip{folder / "Recording 2.mirovan", 3}, exporter, settings, actions, executor,
                           executor);
    // "Edit" is the card's prominent button, filled with the accent colour.
    auto* edit = card.findChild<QPushButton*>(QStringLiteral("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isDefault());
    const QImage editShown = edit->grab().toImage();
    const QColor accent = card.palette().color(QPalette::Highlight);
    // Sampled six pixels in from the left at half height, inside the border and before the label.
    // The three channel differences together may come to 12, which allows for slight shading.
    const QColor fill = editShown.pixelColor(6, editShown.height() / 2);
    EXPECT_LE(std::abs(fill.red() - accent.red()) + std::abs(fill.green() - accent.green()) +
                  std::abs(fill.blue() - accent.blue()),
              12)
        << fill.name().toStdString();
    QToolButton& button = card.exportButton();
    // Nothing exporting: the card ends 12 points under its buttons, with no room kept.
    card.resize(card.sizeHint());
    card.show();
    QCoreApplication::processEvents();
    const int buttonsBottom = button.mapTo(&card, QPoint(0, button.height())).y();
    // The 12 points of margin plus 4 of leeway. Room kept for an export's progress line would make
    // the gap larger.
    EXPECT_LE(card.height() - buttonsBottom, 12 + 4);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Save a video now with automatic zooms, without opening the editor: ") +
                                    QString::fromStdString(summary(settings)));
    ASSERT_TRUE(button.isEnabled());
    button.click();
    const QList<QAction*> presets = button.menu()->actions();
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets[0]->text(), QStringLiteral("1080p \u00B7 60 fps"));
    EXPECT_EQ(presets[1]->text(), QStringLiteral("4K \u00B7 60 fps"));
    presets[1]->trigger();
    // The first entry came from the button itself and the second from the menu's 4K entry, which
    // stands for the `master` preset.
    EXPECT_EQ(exports, (std::vector<std::optional<ExportPreset>>{std::nullopt, ExportPreset::master}));

    // Compression after the export counts as busy too, so both states disable the button. A
    // failure enables it again, so the user can retry.
    exporter.setState(ProjectExporter::State::exporting(0.2));
    EXPECT_FALSE(button.isEnabled());
    exporter.setState(ProjectExporter::State::compressing(folder / "out.mp4"));
    EXPECT_FALSE(button.isEnabled());
    exporter.setState(ProjectExporter::State::failed("Disk full."));
    EXPECT_TRUE(button.isEnabled());
    exporter.setState(ProjectExporter::State::idle());
}

// Real X input on the program's inspector: the tab is kept for the next start, and a held
// hardware button reaches the phone as one key down and one key up.
TEST_F(StageViewTest, TheInspectorTabClickedIsKeptForTheNextStart) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in StageWindowX11)";
    ASSERT_NE(view, nullptr);
    QWidget* live = view->inspector().picker().segment(1);
    ASSERT_TRUE(pump([&] { return live->isVisible(); }));
    const QPoint at = live->mapToGlobal(live->rect().center());
    x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(pump([&] { return view->inspector().tab() == InspectorTab::live; }));
    // The stored word for the Live tab is "motion", not its title. It must stay as it is, or a tab
    // saved earlier would no longer be recognised. A second store reads it from the file, which
    // shows it was written at once, without a delayed save.
    EXPECT_EQ(FileSettingsStore(settingsFile).stringValue("inspector.tab"), "motion");

    // The second program gets the same settings object, so the tab it opens with comes from the
    // stored value and not from anything left in the first window.
    app.reset();
    launchApp();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->inspector().tab(), InspectorTab::live);
}

// The scrcpy control messages of one type that reached the phone from `from` on:
// scrolls (type 3) and touches (type 2), read as the phone reads them.
struct PhoneMessage {
    int action = 0;          // a touch's
    int64_t pointer = 0;     // a touch's finger: -3 the first, -2 the second
    uint32_t x = 0, y = 0;   // video pixels
    int hscroll = 0, vscroll = 0;
};
// Walks the raw control stream byte by byte, because other kinds of message lie in between and
// their lengths are not handled here. A match needs the type byte, enough bytes left and the
// phone's size at the right place, which keeps a stray 2 or 3 inside another message from being
// read as a new one.
std::vector<PhoneMessage> phoneMessages(const std::vector<uint8_t>& bytes, size_t from, uint8_t type) {
    // Reads a big-endian number: the bytes 1, 2 give 1 × 256 + 2 = 258. It does no bounds check,
    // so callers test the length first.
    const auto big = [&](size_t at, int count) {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | bytes[at + size_t(i)];
        return value;
    };
    // Every message starts with its type; the fake phone is 64 × 96, which both kinds name.
    std::vector<PhoneMessage> out;
    for (size_t at = from; at < bytes.size(); ++at) {
        // A scroll takes 21 bytes: the type, x and y in four bytes each from 1 and 5, width and
        // height in two each at 9 and 11, then the two amounts at 13 and 15. The length test
        // stands before the reads, so a message that has only partly arrived is passed over.
        if (bytes[at] == 3 && type == 3 && at + 21 <= bytes.size() && big(at + 9, 2) == 64 && big(at + 11, 2) == 96) {
            // The amounts are narrowed to 16 signed bits, so that 0xFFFF is read as -1 and not as
            // 65535; a scroll down is negative.
            out.push_back({0, 0, uint32_t(big(at + 1, 4)), uint32_t(big(at + 5, 4)), int16_t(big(at + 13, 2)),
                           int16_t(big(at + 15, 2))});
            // One less than the message's length, as the loop adds the last step itself. The touch
            // branch does the same with 31 of 32.
            at += 20;
        } else if (bytes[at] == 2 && type == 2 && at + 32 <= bytes.size() && big(at + 18, 2) == 64 &&
                   big(at + 20, 2) == 96) {
            // A touch takes 32 bytes: type, action, an eight-byte finger number at 2, x and y at
            // 10 and 14, width and height at 18 and 20. The finger's number is turned into a
            // signed value, which is how -2 and -3 come out.
            out.push_back({bytes[at + 1], int64_t(big(at + 2, 8)), uint32_t(big(at + 10, 4)), uint32_t(big(at + 14, 4)),
                           0, 0});
            at += 31;
        }
    }
    return out;
}

TEST_F(StageViewTest, AWheelOverThePhoneScrollsItAndAShiftPressPinchesWithAMirroredFinger) {
    ASSERT_NE(view, nullptr);
    // Waits for the picture's size as well as for streaming, since positions on the canvas can be
    // turned into phone pixels only once it is known.
    ASSERT_TRUE(pump([&] { return streaming() && device().videoSize.get() == Size{64, 96}; }));
    StageCanvas& canvas = view->canvas();
    ASSERT_TRUE(pump([&] { return !canvas.shownScreenRect().isEmpty(); }));
    // The welcome window of a first start would lie over the phone.
    if (QWidget* welcome = app->window("welcome"))
        welcome->close();
    pump([] { return false; }, 2s);  // past the picture's reveal
    executor.advance(1s);  // the screen springs to the picture's shape on the model's clock
    const QRectF screen = canvas.shownScreenRect();
    const bool realInput = QGuiApplication::platformName() == "xcb";
    const auto at = [&](double x, double y) {
        return QPointF(screen.left() + x * screen.width(), screen.top() + y * screen.height()).toPoint();
    };
    // Asks for zero bytes with no waiting time, and so returns what has arrived so far, counted
    // from the start of the session. `before` marks where a step begins, so that earlier messages
    // are not counted again.
    const auto bytes = [&] { return phone.scrcpy.waitForControlBytes(0, 0ms); };

    // One notch down over the picture's centre: one step down at the centre pixel.
    size_t before = bytes().size();
    const QPoint centre = at(0.5, 0.5);
    // With a real X server the wheel is button 5 of the pointer; elsewhere an event with an angle
    // of -120, Qt's value for one notch down, is sent to the canvas. The expectations after it are
    // the same for both.
    if (realInput) {
        const QPoint global = canvas.mapToGlobal(centre);
        x11test::xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "5"});
    } else {
        QWheelEvent wheel(centre, canvas.mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &wheel);
    }
    ASSERT_TRUE(pump([&] { return !phoneMessages(bytes(), before, 3).empty(); }, 5s));
    const PhoneMessage scroll = phoneMessages(bytes(), before, 3).front();
    // Half of 64 is 32 and half of 96 is 48. One pixel of tolerance covers the rounding from
    // canvas points to phone pixels.
    EXPECT_NEAR(scroll.x, 32, 1);
    EXPECT_NEAR(scroll.y, 48, 1);
    EXPECT_EQ(scroll.hscroll, 0);
    EXPECT_EQ(scroll.vscroll, scrcpy_control::scrollAmount(-1));
    EXPECT_TRUE(phoneMessages(bytes(), before, 2).empty());  // a scroll touches nothing

    // Off the picture the wheel leaves the phone alone.
    before = bytes().size();
    // A thirtieth of the width from the left edge, asserted to be outside the picture before it is
    // used.
    const QPoint aside(canvas.width() / 30, canvas.height() / 2);
    ASSERT_FALSE(screen.contains(aside));
    QWheelEvent off(aside, canvas.mapToGlobal(aside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &off);
    // There is no event to wait for when nothing should happen, so a fixed second gives a wrongly
    // sent scroll the time to arrive.
    pump([] { return false; }, 1s);
    EXPECT_TRUE(phoneMessages(bytes(), before, 3).empty());

    // Shift and a press at a quarter of the picture: a second finger mirrored through
    // the centre goes down and up with the first.
    before = bytes().size();
    const QPoint quarter = at(0.25, 0.25);
    if (realInput) {
        const QPoint global = canvas.mapToGlobal(quarter);
        x11test::xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "keydown", "shift",
                          "mousedown", "1", "mouseup", "1", "keyup", "shift"});
    } else {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, quarter, canvas.mapToGlobal(quarter), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ShiftModifier);
            QApplication::sendEvent(&canvas, &event);
        }
    }
    // Two fingers going down and up make four messages. Looking sooner could find the first
    // finger's alone.
    ASSERT_TRUE(pump([&] { return phoneMessages(bytes(), before, 2).size() >= 4; }, 5s));
    // Keyed by finger and action, so the messages' order does not matter and moves in between stay
    // out of the way. The first message of a kind is kept.
    std::map<std::pair<int64_t, int>, PhoneMessage> touches;  // by finger and action
    for (const PhoneMessage& touch : phoneMessages(bytes(), before, 2))
        touches.emplace(std::pair(touch.pointer, touch.action), touch);
    for (const int action : {0, 1}) {  // down, up
        // Asked before the lookups, because indexing a map adds an empty entry for a missing key,
        // and the test would then complain about a touch at (0, 0) instead of one that was not
        // sent.
        ASSERT_TRUE(touches.contains({-3, action}) && touches.contains({-2, action})) << action;
        const PhoneMessage& first = touches[{-3, action}];
        const PhoneMessage& second = touches[{-2, action}];
        // A quarter of 64 × 96 is (16, 24). Mirrored through the centre, the second finger is at
        // three quarters, (48, 72).
        EXPECT_NEAR(first.x, 16, 1);
        EXPECT_NEAR(first.y, 24, 1);
        EXPECT_NEAR(second.x, 48, 1);
        EXPECT_NEAR(second.y, 72, 1);
    }
}

TEST_F(StageViewTest, HoldingVolumeUpSendsOneKeyDownAndOneKeyUp) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in StageWindowX11)";
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pump([&] { return streaming(); }));
    AndroidSection* section = deviceSection<AndroidSection>();
    ASSERT_NE(section, nullptr);
    DeviceButtonTile* volumeUp = section->tiles().at(5);
    ASSERT_TRUE(pump([&] { return volumeUp->isVisible() && volumeUp->isEnabled(); }));
    // Remembers how much had been sent before the press, so that `count` looks only at what
    // follows.
    const size_t before = phone.scrcpy.waitForControlBytes(0, 0ms).size();

    const QPoint at = volumeUp->mapToGlobal(volumeUp->rect().center());
    x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1"});
    // Held for two real seconds, long enough for a repeating button to send further key downs,
    // which the count of exactly one would reveal.
    pump([] { return false; }, 2s);
    x11test::xdotool({"mouseup", "1"});
    // Inject keycode: type 0, action (0 down, 1 up), key 24, repeat 0, meta state 0.
    const std::vector<uint8_t> up{0, 1, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> down{0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> bytes;
    // Fetches the stream anew on each call, so it can serve as a waiting condition. It compares
    // the 14 bytes of the message at each position from `before` on and stops where a whole
    // message no longer fits.
    const auto count = [&](const std::vector<uint8_t>& message) {
        bytes = phone.scrcpy.waitForControlBytes(0, 0ms);
        int found = 0;
        for (size_t i = before; i + message.size() <= bytes.size(); ++i)
            if (std::equal(message.begin(), message.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i)))
                ++found;
        return found;
    };
    ASSERT_TRUE(pump([&] { return count(up) > 0; }, 5s));
    pump([] { return false; }, 1s);  // nothing more may follow
    EXPECT_EQ(count(down), 1);
    EXPECT_EQ(count(up), 1);
}

// Volume held on its tile while another phone is chosen: the tiles go grey at once, and
// the first phone must still hear the button come up before its session ends.
TEST_F(StageViewTest, AButtonHeldWhileAnotherPhoneIsChosenStillComesUpOnThePhone) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pump([&] { return streaming(); }));
    AndroidSection* section = deviceSection<AndroidSection>();
    ASSERT_NE(section, nullptr);
    DeviceButtonTile* volumeUp = section->tiles().at(5);
    ASSERT_TRUE(pump([&] { return volumeUp->isEnabled(); }));
    const size_t before = phone.scrcpy.waitForControlBytes(0, 0ms).size();
    const QPointF centre = QRectF(volumeUp->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, volumeUp->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      {});
    // Only a press is sent, and no release follows anywhere in the test. A key up that reaches the
    // phone must therefore come from the program itself.
    QApplication::sendEvent(volumeUp, &press);
    ASSERT_TRUE(volumeUp->isDown());
    // Inject keycode: type 0, action (0 down, 1 up), key 24, repeat 0, meta state 0.
    const auto reached = [&](uint8_t action) {
        const std::vector<uint8_t> message{0, action, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0};
        const std::vector<uint8_t> bytes = phone.scrcpy.waitForControlBytes(0, 0ms);
        return std::search(bytes.begin() + static_cast<std::ptrdiff_t>(before), bytes.end(), message.begin(),
                           message.end()) != bytes.end();
    };
    // The phone holds the button down.
    ASSERT_TRUE(pump([&] { return reached(0); }, 5s));

    // No phone has this serial; asking for it is enough to end the present session. The tiles must
    // be grey as soon as the call returns, with no pumping in between, while the key up is given
    // time to travel to the first phone.
    device().connectAndroid({"elsewhere", AndroidDevice::State::device, "Other_Phone", std::nullopt});
    EXPECT_FALSE(volumeUp->isEnabled());
    EXPECT_TRUE(pump([&] { return reached(1); }, 5s));
    EXPECT_FALSE(volumeUp->isDown());
}

TEST_F(StageViewTest, ACleanStatusBarAtNineFortyOneReachesThePhone) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pump([&] { return streaming(); }));
    StatusBarSection* section = deviceSection<StatusBarSection>();
    ASSERT_NE(section, nullptr);
    // Counts the shell lines that contain the words, from the start of the session on. A count
    // above zero means the command was sent; above one, that it was sent again.
    const auto sentWith = [&](const std::string& words) {
        const auto lines = phone.device.shellCommands();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(words) != std::string::npos; });
    };
    section->cleanStatusBar()->click();
    // The clean status bar starts at 12:00. This has to be seen before the clock is changed, so
    // that the second batch of commands can be told from the first.
    ASSERT_TRUE(pump([&] { return sentWith("hhmm 1200") > 0; }));
    section->time()->segment(1)->click();
    ASSERT_TRUE(pump([&] { return sentWith("hhmm 0941") > 0; }));
    EXPECT_GT(sentWith("-e command battery -e level 100"), 1);  // all six again, not the clock alone
    EXPECT_EQ(app->model().appearance().value().statusBarClock, StatusBarClock::nineFortyOne);
}

TEST_F(StageViewTest, ATypeTextCuePlaysAsOneQuotedWordAndKeepsItsEditsWhenAnotherGoes) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pump([&] { return streaming(); }));
    CuesSection* cues = deviceSection<CuesSection>(InspectorTab::live);
    ASSERT_NE(cues, nullptr);
    // The Home cue stands first so that deleting it moves the text cue from place 1 to place 0
    // while its editor is open. The edit must then still find its cue, which an editor that
    // remembered the place would not.
    cues->addCue({CueAction::PressKey{SystemKey::home}});
    cues->addCue({CueAction::TypeText{""}});
    const auto& look = app->model().appearance();
    cues->edit(look.value().cues.at(1).id);
    ASSERT_NE(cues->openEditor(), nullptr);
    QLineEdit* text = cues->openEditor()->field("Text");
    ASSERT_NE(text, nullptr);
    cues->deleteCue(look.value().cues.at(0).id);
    text->setText("it's $(reboot)");
    // Qt's `setText` does not emit `textEdited`, which stands for typing by the user, so the
    // signal is emitted by hand for the editor to take the change.
    emit text->textEdited(text->text());
    ASSERT_EQ(look.value().cues.size(), 1u);
    EXPECT_EQ(look.value().cues[0].action, (CueAction{CueAction::TypeText{"it's $(reboot)"}}));

    cues->rows().at(0)->findChildren<QToolButton*>().back()->click();  // play
    // As the shell receives it: input text 'it'\''s%s$(reboot)'. The apostrophe closes the quotes,
    // is written escaped and opens them again; the space goes as %s, which Android's input command
    // turns back into a space. Inside single quotes the shell leaves $(reboot) as plain text and
    // does not run it.
    const std::string sent = "input text 'it'\\''s%s$(reboot)'";
    EXPECT_TRUE(pump([&] {
        const auto lines = phone.device.shellCommands();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(sent) != std::string::npos; });
    }));
    // The saved look holds the cue.
    executor.advance(Seconds(1));
    EXPECT_NE(settings.stringValue("appearance.v1").find("it's $(reboot)"), std::string::npos);
}

TEST_F(StageViewTest, AnAppChosenInTheDeveloperSectionIsInstalledAndNamedInItsFooter) {
    ASSERT_TRUE(pump([&] { return streaming(); }));
    auto* developer = deviceSection<DeveloperSection>();
    ASSERT_NE(developer, nullptr);
    ASSERT_TRUE(pump([&] { return developer->install()->isEnabled(); }));
    const auto apk = folder / "Notes.apk";
    std::ofstream(apk) << "PK not really an app";
    developer->install()->click();
    QFileDialog* panel = nullptr;
    // The panel is looked for among the top-level windows on each round. `panel` is assigned
    // inside the condition, so when the wait succeeds it holds the visible dialog.
    ASSERT_TRUE(pump([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if ((panel = qobject_cast<QFileDialog*>(window)) && panel->isVisible())
                return true;
        return false;
    }));
    EXPECT_TRUE(panel->nameFilters().join(' ').contains("*.apk"));
    panel->selectFile(QString::fromStdString(apk.string()));
    // `accept` is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(panel)->accept();  // as the panel's own Open button does
    ASSERT_TRUE(pump([&] { return developer->footerText() == "Installed Notes.apk."; }));
    // The button has its first title back once the install is over, so another app can be chosen.
    EXPECT_EQ(developer->install()->text(), "Install…");
    const auto lines = phone.device.shellCommands();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return isInstall(line) && line.find("Notes.apk") != std::string::npos;
    }));
}

TEST_F(StageViewTest, AGradientTileClickedMakesTheStageTheOfflinePaintersPicture) {
    ASSERT_NE(view, nullptr);
    view->resize(1200, 760);
    view->window()->show();
    auto* background = deviceSection<BackgroundSection>(InspectorTab::look);
    ASSERT_NE(background, nullptr);
    background->kindTile(BackgroundKind::gradient)->click();
    // The tile wanted is the thirteenth, so the whole set is unfolded to make it reachable.
    background->gradients()->setExpanded(true);
    BackgroundTile* pearl = background->gradients()->tiles().at(12);
    ASSERT_EQ(pearl->toolTip(), "Pearl");
    // Goes through all the ancestors and scrolls each scroll area on the way, since one inside
    // another would leave the tile clipped if just the nearest were moved. The non-empty visible
    // region below then confirms that the tile can really be clicked.
    for (QWidget* up = pearl->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            scroll->ensureWidgetVisible(pearl);
    ASSERT_TRUE(pump([&] { return pearl->isVisible() && !pearl->visibleRegion().isEmpty(); }));
    if (QGuiApplication::platformName() == "xcb") {
        const QPoint at = pearl->mapToGlobal(pearl->rect().center());
        x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    } else {
        pearl->click();
    }
    ASSERT_TRUE(pump([&] { return app->model().appearance().value().gradientIndex == 12; }));
    EXPECT_EQ(app->model().appearance().value().backgroundKind, BackgroundKind::gradient);
    StageCanvas& canvas = view->canvas();
    ASSERT_TRUE(pump([&] {
        QCoreApplication::processEvents();
        return canvas.layout().canvasRect.size.width > 0;
    }));
    const QImage shown = canvas.grab().toImage();
    const Rect& area = canvas.layout().canvasRect;
    // Paints the same preset at the size of the canvas area, without the stage. The two pictures
    // can then be compared point by point.
    const QImage painted = meshGradientImage(GradientPreset::preset(12), QSize(int(area.size.width), int(area.size.height)));
    // The corners of the stage, away from the phone and its shadow.
    for (const auto& [fx, fy] : {std::pair{0.03, 0.05}, {0.97, 0.05}, {0.03, 0.95}, {0.97, 0.95}, {0.1, 0.5}}) {
        // Fractions of the area become a point in the painted picture: for 1000 × 600, the pair
        // (0.03, 0.05) gives (30, 30). For the grabbed picture the area's origin is added and the
        // sum multiplied by the device pixel ratio, so with origin 0 and a ratio of 2 the same
        // spot is at (60, 60).
        const QPoint inPainted(int(fx * area.size.width), int(fy * area.size.height));
        const QColor expected = painted.pixelColor(inPainted);
        const qreal ratio = shown.devicePixelRatio();
        const QColor got = shown.pixelColor(QPoint(int((area.origin.x + inPainted.x()) * ratio),
                                                   int((area.origin.y + inPainted.y()) * ratio)));
        // Six steps of 255 in each channel are allowed, enough for rounding but not for another
        // gradient's colours.
        EXPECT_NEAR(got.red(), expected.red(), 6) << fx << "," << fy;
        EXPECT_NEAR(got.green(), expected.green(), 6) << fx << "," << fy;
        EXPECT_NEAR(got.blue(), expected.blue(), 6) << fx << "," << fy;
    }
}

// The menu beside Record, clicked with real X input: the phone's sound reaches the phone
// as the wish to send it, and "Show Projects…" opens the projects window.
TEST_F(StageViewTest, TheSourcesMenuBesideRecordAsksThePhoneForItsSoundAndShowsTheProjects) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in StageWindowX11)";
    ASSERT_NE(view, nullptr);
    RecordingSourcesMenu* menu = childOfType<RecordingSourcesMenu>(view);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(pump([&] { return menu->isVisible(); }));
    AppearanceSettings& appearance = app->model().appearance();
    // Switched off beforehand, so the click on the row has to switch it on; the wait below would
    // otherwise succeed without a click.
    appearance.update([](Appearance& look) { look.recordsPhoneSound = false; });
    const auto click = [](const QWidget& widget) {
        const QPoint at = widget.mapToGlobal(widget.rect().center());
        x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    };
    click(*menu);
    ASSERT_TRUE(pump([&] { return menu->isPresented(); }));
    pump([] { return false; }, 1s);
    click(menu->row(0)->titleLabel());
    ASSERT_TRUE(pump([&] { return appearance.value().recordsPhoneSound; }));
    // The look's setting and the viewer's wish are two separate things. This line shows that the
    // change in the look was passed on to the device model.
    EXPECT_TRUE(device().wantsPhoneSound());
    click(*menu->showProjectsButton());
    ASSERT_TRUE(pump([&] { return app->window("library") != nullptr && app->window("library")->isVisible(); }));
    // Opening the projects window also has to close the menu, which would otherwise stay over it.
    EXPECT_FALSE(menu->isPresented());
}

}  // namespace
}  // namespace mirovan
