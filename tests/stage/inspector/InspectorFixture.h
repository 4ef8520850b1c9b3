#pragma once

#include <gtest/gtest.h>

#include "fakes/TestApplication.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "device/viewer/DeviceViewerModel.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan::inspectortest {

// What the inspector's sections stand on: a device viewer without adb and a look that
// counts its saves.
struct StageInspectorFixture : ::testing::Test {
    bool applicationReady = (apptest::ensureApplication(), true);
    InMemorySettingsStore settings;
    ManualExecutor executor;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    int saves = 0;
    AppearanceSettings look{Appearance{}, [this](const Appearance&) { ++saves; }};
};

}  // namespace mirovan::inspectortest
