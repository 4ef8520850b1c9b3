/*
 * Runs the whole application inside the test process, on an X display, against a private adb
 * server and a simulated phone. SetUp prepares the phone, its scrcpy server and the settings;
 * launch builds the app on the fixture's own services and starts it. Tests then wait with
 * pumpUntil, or hand a coroutine to run. TearDown takes the app down before the things it works
 * with.
 */
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <unistd.h>

#include "app/AppTestSupport.h"
#include "app/MirovanApp.h"
#include "device/android/ScrcpySession.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakePhoneShell.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/PrivateADBServer.h"
#include "fakes/X11TestInput.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/QtMainExecutor.h"
#include "services/CrashReporter.h"

namespace mirovan::apptest {

// Sets `done` after the awaited task has ended; a task that throws leaves it false. `done` is a
// reference, so the caller's variable must live as long as this coroutine runs.
inline Task<void> finish(Task<void> task, bool& done) {
    co_await std::move(task);
    done = true;
}

// The program as it runs: its windows on a real X display, Qt's event loop, the real adb
// server and the fake phone (a stateful shell and the scrcpy server).
struct ProgramWithPhone : ::testing::Test {
    using State = DeviceViewerModel::State;

    // Declaring the other constructor takes the implicit default one away, and TEST_F needs it.
    ProgramWithPhone() = default;
    // With the adb server on `adbPort`.
    explicit ProgramWithPhone(uint16_t adbPort) : adb(adbPort) {}

    void SetUp() override {
        ensureApplication();
        // The platform name is known only once the application object exists, hence the call
        // above.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        // The process id in the name keeps test programs that run side by side from sharing one
        // file.
        serverFile = std::filesystem::temp_directory_path() /
                     ("mirovan-program-scrcpy-server-" + std::to_string(::getpid()) + ".bin");
        testing::writeFakeServerJar(serverFile);
        settings.setString(ScrcpySession::serverPathSetting, serverFile.string());
        // An unset layout-bounds property reads as empty and comes back as "false", which
        // the phone takes alike; this phone has it written already.
        shell.setState("props/debug.layout", "false");
        device.shellProtocolV2 = true;
        device.phone = &shell;
        testing::FakeScrcpyServer::Script script;
        script.stream = testing::H264TestStream::make(64, 96, 4);
        // Made only here, when the device is set up and the test is not skipped; until then the
        // optional is empty.
        scrcpy.emplace(device, script);
    }
    void TearDown() override {
        // The app goes first, while the scrcpy server and the server file are still there.
        app.reset();
        scrcpy.reset();
        std::filesystem::remove(serverFile);
    }

    void launch() {
        // The lambda below keeps a copy of its own, so it does not depend on this local after
        // launch returns.
        const ADBClient client = adb.client();
        app = std::make_unique<MirovanApp>(AppDelegate::Services{AppModel::Platform{executor,
                                                                                    background,
                                                                                    settings,
                                                                                    secrets,
                                                                                    analytics,
                                                                                    {},
                                                                                    {},
                                                                                    nullptr,
                                                                                    "",
                                                                                    0,
                                                                                    {},
                                                                                    [client] { return client; },
                                                                                    serverPlaces},
                                                                 crashReporter,
                                                                 otherCopies,
                                                                 {}});
        // Observed before the launch, so that changes the launch itself causes are recorded in
        // `states` too.
        stateWatch = app->model().device().state.observe([this](const State& state) { states.push_back(state); });
        app->launch({});
    }
    // Launches the program, connects the fake phone until it streams and makes the stage
    // window the active one, so that keys typed through X reach it.
    void launchStreamingWithTheStageActive(QWidget*& stage) {
        // The ASSERT macros work only in functions that return void, so the window comes back
        // through the reference. A failure ends only this helper: callers have to check for it
        // before they use `stage`.
        launch();
        ASSERT_TRUE(adb.connect(device.serial()));
        ASSERT_TRUE(pumpUntil([&] { return app->model().device().state.get().isStreaming(); }, std::chrono::seconds(90)));
        stage = app->window("stage");
        ASSERT_NE(stage, nullptr);
        stage->activateWindow();
        // Activation is a request that the window system answers later; keys typed before that
        // could go to another window.
        ASSERT_TRUE(pumpUntil([&] { return stage->isActiveWindow(); }, std::chrono::seconds(5)));
    }
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return x11test::pumpUntil(done, limit);
    }
    // True when the task ended within 60 s. `done` lives in this frame, and the handle is held
    // until the wait is over.
    bool run(Task<void> task) {
        bool done = false;
        const TaskHandle handle = spawn(executor, finish(std::move(task), done));
        return pumpUntil([&] { return done; }, std::chrono::seconds(60));
    }
    // True when at least one of the three stores holds something for this phone's serial. A store
    // that is present but contains only "{}" counts as nothing saved.
    bool originalsSaved() const {
        const std::string serial = device.serial();
        for (const char* store : {"animationScale.originals.", "deviceOverrides.originals.", "displayOverride.originals."})
            if (settings.contains(store + serial) && settings.stringValue(store + serial) != "{}")
                return true;
        return false;
    }

    std::filesystem::path serverFile;
    // Where the program looks for the server file besides the settings; none: the
    // standard places.
    std::optional<ScrcpyServerPlaces> serverPlaces;
    testing::FakePhoneShell shell;
    testing::FakeADBDevice device;
    std::optional<testing::FakeScrcpyServer> scrcpy;
    testing::PrivateADBServer adb;
    QtMainExecutor executor;
    ThreadPool background{2};
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    // Built from `settings`, so it must stay below it. The same holds for crashReporter, and for
    // otherCopies with `executor`.
    AnalyticsService analytics{settings, nullptr};
    CrashReporter crashReporter{settings};
    FakeOtherCopies otherCopies{executor};
    std::unique_ptr<MirovanApp> app;
    std::vector<State> states;
    // Declared after `states`, so it is destroyed before the list that its callback appends to.
    Connection stateWatch;
};

}  // namespace mirovan::apptest
