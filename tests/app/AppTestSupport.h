#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "app/ApplicationHost.h"
#include "app/OtherCopies.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "services/ServiceFakes.h"
#include "fakes/TestApplication.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan::apptest {

// What the root model stands on in a test: background work runs on the test's executor
// (or on `background` when given), no skins, masks kept in memory, secrets wherever the test says, and the agent server on
// a free port so that it never meets a running copy of the program; adb is never found.
inline AppModel::Platform testPlatform(ManualExecutor& executor, SettingsStore& settings, SecretStore& secrets,
                                       AnalyticsService& analytics, Executor* background = nullptr) {
    return AppModel::Platform{.executor = executor,
                              .background = background ? *background : static_cast<Executor&>(executor),
                              .settings = settings,
                              .secrets = secrets,
                              .analytics = analytics,
                              .skinRoots = {},
                              .skinMaskCache = {},
                              .copyToClipboard = nullptr,
                              .version = "",
                              .agentPort = 0,
                              .projectsFolder = {},
                              .resolveADB = adbNeverFound};
}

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
