#pragma once

#include <string>
#include <vector>

#include "services/AnalyticsService.h"
#include "fakes/GuiTestApplication.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "device/viewer/LivePhoneFeed.h"
#include "services/WallpaperProvider.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/recording/QtCaptureDevices.h"
#include "media/scene/AmbientBackground.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/model/StageModel.h"

namespace mirovan::stagetest {

// What the stage model stands on, for tests and benchmarks: a device viewer
// without adb and a look that is not saved.
struct StageParts {
    StageModel::Services services() { return services(captureDevices); }
    StageModel::Services services(CaptureDevices& cameras) {
        return {device, appearance, wallpaper, frames, ambient, executor,
                TimedDisplayLink::factory(executor, [] { return 60.0; }), phone, cameras,
                [this](std::string_view event, const RecordingEventProperties& properties) {
                    std::string text(event);
                    for (const auto& [key, value] : properties)
                        if (const auto* string = std::get_if<std::string>(&value))
                            text += " " + key + "=" + *string;
                    events.push_back(text);
                },
                [this](const ExportSummary& summary) { exports.push_back(summary); },
                {executor, executor, {}, {}, {}, {}}};
    }

    // The sound and camera devices need the application before any member is made; a
    // test with widgets makes its widget application first.
    bool applicationMade = (apptest::ensureGuiApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};
    WallpaperProvider wallpaper{{executor, executor}};
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    AmbientBackground ambient{device.frameHub(), executor};
    LivePhoneFeed phone{[] { return false; }, [] { return PhoneFacts{}; }};
    QtCaptureDevices captureDevices;
    std::vector<ExportSummary> exports;
    std::vector<std::string> events;
};

}  // namespace mirovan::stagetest
