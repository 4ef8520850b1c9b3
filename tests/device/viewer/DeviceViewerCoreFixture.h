/*
 * Builds a viewer core without a model, adb or phone, for tests of single viewer parts. The
 * fixture owns everything the core is given, and tests move its clock, set its state or drop its
 * alive token directly.
 */
#pragma once

#include <memory>

#include "device/viewer/DeviceViewerCore.h"
#include "device/viewer/LivePhoneFeed.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "services/AnalyticsService.h"

namespace mirovan::viewertest {

// A core over a main clock the test moves; its workers are the main thread too.
struct CoreFixture {
    CoreFixture()
        : core({.main = main,
                .workers = main,
                .settings = settings,
                .analytics = analytics,
                .alive = alive,
                .state = state,
                .videoSize = videoSize,
                .displayRotation = displayRotation,
                .phoneFeed = std::make_shared<LivePhoneFeed>([] { return true; }, [] { return PhoneFacts{}; })}) {}

    ManualExecutor main;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    // Only its lifetime matters, not the number: resetting it tells waiting tasks that the viewer
    // is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    Published<DeviceViewerState> state{DeviceViewerState::idle()};
    Published<Size> videoSize;
    Published<ScreenRotation> displayRotation{ScreenRotation::natural};
    // Last, because the constructor builds it from the members above, which must exist before it
    // and outlast it.
    DeviceViewerCore core;
};

}  // namespace mirovan::viewertest
