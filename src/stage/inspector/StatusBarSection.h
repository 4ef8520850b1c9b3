#pragma once

#include "stage/inspector/LookSectionPart.h"

class QCheckBox;

namespace mirovan {

class DeviceViewerModel;
class SegmentedPicker;

// "Status Bar": the clean status bar and its time, kept in the look and handed to the
// phone on the stage, and muting notifications while recording (Android only).
class StatusBarSection : public LookSectionPart {
public:
    StatusBarSection(AppearanceSettings& appearance, DeviceViewerModel& device, bool offersMute,
                     QWidget* parent = nullptr);
    void refresh() override;

    QCheckBox* cleanStatusBar() const { return m_clean; }
    SegmentedPicker* time() const { return m_time; }
    QCheckBox* muteWhileRecording() const { return m_mute; }

private:
    AndroidDeviceSettings<DeviceViewerModel> m_settings;
    QCheckBox* m_clean;
    SegmentedPicker* m_time;
    QWidget* m_timeRow;
    QCheckBox* m_mute = nullptr;
};

}  // namespace mirovan
