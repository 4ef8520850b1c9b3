#pragma once

#include <QWidget>

class QCheckBox;

namespace mirovan {

class AnalyticsService;
class CrashReporter;
class DeviceViewerModel;
class GlobalHotKeys;
class MCPController;
class SettingsStore;

// The settings window's content: agent access, the privacy switches (usage statistics,
// crash reports, what "mirovan:" links may do), the system-wide hot keys, each marked
// when the display refused it, and the phone's scrcpy server file.
class SettingsView : public QWidget {
public:
    SettingsView(MCPController& mcp, AnalyticsService& analytics, CrashReporter& crashes, const GlobalHotKeys& hotKeys,
                 DeviceViewerModel& device, SettingsStore& settings, QWidget* parent = nullptr);

    QCheckBox& usageSwitch() const { return *m_usage; }
    QCheckBox& crashSwitch() const { return *m_crashes; }
    QCheckBox& linksSwitch() const { return *m_links; }

private:
    QCheckBox* m_usage;
    QCheckBox* m_crashes;
    QCheckBox* m_links;
};

}  // namespace mirovan
