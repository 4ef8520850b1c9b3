/*
 * Keeps the crash-report switch in memory and in the settings; switching it on also calls start,
 * whose body is empty.
 */
#include "services/CrashReporter.h"

#include "platform/core/SettingsStore.h"

namespace mirovan {

CrashReporter::CrashReporter(SettingsStore& settings)
    : m_settings(settings), m_enabled(settings.boolValue(kEnabledKey, true)) {}

void CrashReporter::start() {}

void CrashReporter::setEnabled(bool enabled) {
    m_enabled = enabled;
    m_settings.setBool(kEnabledKey, enabled);
    if (enabled)
        start();
}

}  // namespace mirovan
