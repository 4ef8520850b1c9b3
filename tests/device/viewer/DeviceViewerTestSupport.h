#pragma once

#include "device/android/ADBClient.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SettingsStore.h"
#include "services/AnalyticsService.h"

namespace mirovan::apptest {

// An adb that is never found, so that no test reaches a phone or the user's adb server.
inline ADBClient adbNeverFound() { throw ADBClientError(ADBClientError::Kind::executableNotFound); }

// A device viewer without adb.
inline DeviceViewerModel::Services deviceWithoutADB(MainExecutor& executor, SettingsStore& settings,
                                                    AnalyticsService& analytics) {
    return {.main = executor, .settings = settings, .analytics = analytics, .resolveADB = adbNeverFound};
}

}  // namespace mirovan::apptest
