#pragma once

#include <atomic>
#include <string_view>

#include "platform/core/AnalyticsEvent.h"

namespace mirovan {

class SettingsStore;

// Where events go once analytics is configured. No client ships with Mirovan: without
// one, analytics never starts and every event is dropped, so nothing leaves the machine.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void setUp(bool optedOut) = 0;
    virtual void setOptedOut(bool optedOut) = 0;
    virtual void capture(std::string_view event, const AnalyticsProperties& properties) = 0;
};

// The process-wide entry for product analytics: the user's switch and the start of the
// client. Events are fire-and-forget and dropped, not queued, while off or unconfigured.
// Only the switches are built here; the event catalogue lives with the senders.
class AnalyticsService {
public:
    static constexpr std::string_view kEnabledKey = "analytics.enabled";

    // `client` may be null (unconfigured); not owned.
    AnalyticsService(SettingsStore& settings, AnalyticsClient* client);

    bool isEnabled() const { return m_enabled.load(); }
    bool isStarted() const { return m_started.load(); }

    // Configures the client once; without a client the service stays unstarted.
    void start();
    void setEnabled(bool enabled);
    // Safe from any thread.
    void capture(std::string_view event, const AnalyticsProperties& properties = {});

private:
    SettingsStore& m_settings;
    AnalyticsClient* m_client;
    std::atomic<bool> m_enabled;
    std::atomic<bool> m_started{false};
};

}  // namespace mirovan
