#pragma once

#include <QMenuBar>
#include <QWidget>

#include <memory>

#include "app/AppTestSupport.h"
#include "services/CrashReporter.h"
#include "app/MirovanApp.h"
#include "app/MirovanCommands.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"

namespace mirovan::apptest {

// The services under the root model, in memory: the settings, secrets and analytics a
// test reads back and the main executor it advances. Widgets need the application
// before any member is made, so it is made first.
struct AppServices {
    bool applicationMade = (ensureApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};

    AppModel::Platform platform() { return testPlatform(executor, settings, secrets, analytics); }
};

// The root model on those services.
struct AppModelFixture : AppServices {
    AppModel model{platform()};
};

// The menu bar's commands on the root model in a window of their own, opening scenes
// through an opener that notes them.
struct CommandsFixture : AppModelFixture {
    RecordingSceneOpener scenes;
    QWidget window;
    QMenuBar* bar = new QMenuBar(&window);
    int quitRequests = 0;
    MirovanCommands commands{*bar, model, scenes, [this] { ++quitRequests; }};
};

// The whole program on those services, with crash reports kept in the settings and no
// other copy running. `start` makes it; it goes before the services do.
struct ProgramFixture : AppServices {
    CrashReporter crashReporter{settings};
    FakeOtherCopies otherCopies{executor};
    std::unique_ptr<MirovanApp> app;

    void start(AppModel::Platform platform) {
        app = std::make_unique<MirovanApp>(AppDelegate::Services{std::move(platform), crashReporter, otherCopies, {}});
    }
    ~ProgramFixture() { app.reset(); }
};

}  // namespace mirovan::apptest
