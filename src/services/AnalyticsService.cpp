/*
 * Passes events to the client only after start has set it up and while the switch is on; a switch
 * changed earlier reaches the client through setUp.
 */
#include "services/AnalyticsService.h"

#include "platform/core/SettingsStore.h"

namespace mirovan {

AnalyticsService::AnalyticsService(SettingsStore& settings, AnalyticsClient* client)
    : m_settings(settings), m_client(client), m_enabled(settings.boolValue(kEnabledKey, true)) {}

void AnalyticsService::start() {
    if (m_started || !m_client)
        return;
    // Runs before m_started turns true, so a capture on another thread cannot reach the client too
    // early.
    m_client->setUp(!m_enabled);
    m_started = true;
}

void AnalyticsService::setEnabled(bool enabled) {
    m_enabled = enabled;
    m_settings.setBool(kEnabledKey, enabled);
    if (m_started)
        m_client->setOptedOut(!enabled);
}

void AnalyticsService::capture(std::string_view event, const AnalyticsProperties& properties) {
    if (m_started && m_enabled)
        m_client->capture(event, properties);
}

}  // namespace mirovan
