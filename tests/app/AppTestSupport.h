#pragma once

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsService.h"
#include "app/AppModel.h"
#include "app/ApplicationHost.h"
#include "app/OtherCopies.h"
#include "app/SceneOpener.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan::apptest {

// Widgets need one application object for the whole test program.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// QCoreApplication::exit() made while no exec() runs leaves the quit standing, and every
// event loop started afterwards (a dialog's exec(), a QEventLoop) returns at once. One
// turn of exec() ends the way a program's quit does and clears it for the next test.
inline void finishQuitRequest() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// An adb that is never found, so that no test reaches a phone or the user's adb server.
inline ADBClient adbNeverFound() { throw ADBClientError(ADBClientError::Kind::executableNotFound); }

// A device viewer without adb.
inline DeviceViewerModel::Services deviceWithoutADB(MainExecutor& executor, SettingsStore& settings,
                                                    AnalyticsService& analytics) {
    return {executor, settings, analytics, adbNeverFound};
}

// What the root model stands on in a test: background work runs on the test's executor,
// no skins, masks kept in memory, secrets wherever the test says, and the agent server on
// a free port so that it never meets a running copy of the program; adb is never found.
inline AppModel::Platform testPlatform(ManualExecutor& executor, SettingsStore& settings, SecretStore& secrets,
                                       AnalyticsService& analytics) {
    return AppModel::Platform{executor, executor, settings, secrets, analytics, {}, {}, nullptr, "", 0, {}, adbNeverFound};
}

struct RecordingAnalyticsClient : AnalyticsClient {
    std::vector<std::string> events;
    void setUp(bool) override {}
    void setOptedOut(bool) override {}
    void capture(std::string_view event, const AnalyticsProperties&) override {
        events.emplace_back(event);
    }
};

// Notes the windows and editors it is asked to open.
struct RecordingSceneOpener : SceneOpener {
    std::vector<std::string> windows;
    std::vector<std::filesystem::path> editors;
    void openWindow(std::string_view id) override { windows.emplace_back(id); }
    void openEditor(const std::filesystem::path& project) override { editors.push_back(project); }
};

struct FakeHost : ApplicationHost {
    bool visibleMainWindow = false;
    int reopens = 0;
    int exits = 0;
    bool hasVisibleMainWindow() const override { return visibleMainWindow; }
    void reopen() override { ++reopens; }
    void exit() override { ++exits; }
};

// Copies that quit a given time after they were asked to, or never.
struct FakeOtherCopies : OtherCopies {
    struct Copy {
        double quitsAfter = -1;  // seconds after the request; negative: ignores it
        std::optional<SteadyTime> quitRequestedAt;
        bool forced = false;
    };
    explicit FakeOtherCopies(const Clock& clock) : clock(clock) {}

    const Clock& clock;
    std::map<Id, Copy> copies;
    int claims = 0;

    std::vector<Id> list() override {
        std::vector<Id> ids;
        for (auto& [id, copy] : copies)
            ids.push_back(id);
        return ids;
    }
    void requestQuit(Id id) override { copies[id].quitRequestedAt = clock.now(); }
    bool hasTerminated(Id id) override {
        const Copy& copy = copies[id];
        return copy.forced || (copy.quitRequestedAt && copy.quitsAfter >= 0 &&
                               clock.now() - *copy.quitRequestedAt >=
                                   std::chrono::duration_cast<SteadyTime::duration>(Seconds(copy.quitsAfter)));
    }
    void forceTerminate(Id id) override { copies[id].forced = true; }
    void becomeTheRunningCopy() override { ++claims; }
};

}  // namespace mirovan::apptest
