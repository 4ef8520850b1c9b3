/*
 * Holds what an EditorWindow needs, so that a test can derive from it, pass services() to a window
 * and read afterwards what was recorded. Work given to the manual executor waits until the test
 * runs it, while exports also get a small thread pool. The fixture has to outlive its windows,
 * because the export callback captures this and the settings are passed by address.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/AnalyticsService.h"
#include "fakes/TestApplication.h"
#include "services/ServiceFakes.h"
#include "services/WallpaperProvider.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/window/EditorWindow.h"
#include "media/project/ExportSummary.h"
#include "media/project/OpenEditors.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan::editortest {

// What an editor window is made with, kept in memory: the events sent, the looks saved
// and the exports finished are recorded.
struct WindowFixture {
    WindowFixture() {
        apptest::ensureApplication();
        analytics.start();
    }

    EditorWindow::Services services() {
        ProjectExporter::Services exporting{executor, background, folder.path() / "Exports", nullptr, nullptr, nullptr};
        return {executor, openEditors, frames, wallpaper, appearance, analytics,
                [this](const ExportSummary&) { ++exportsFinished; }, exporting, &settings};
    }

    Folder folder;
    // Stands above the services that are handed it, as members are built in this order and
    // destroyed in reverse. The same goes for settings and analyticsClient, which analytics takes
    // below.
    ManualExecutor executor;
    ThreadPool background{2, "Mirovan.TestExport"};
    InMemorySettingsStore settings;
    apptest::RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    OpenEditors openEditors;
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    WallpaperProvider wallpaper{{executor, executor}};
    std::vector<Appearance> savedLooks;
    AppearanceSettings appearance{Appearance{}, [this](const Appearance& look) { savedLooks.push_back(look); }};
    int exportsFinished = 0;
};

}  // namespace mirovan::editortest
