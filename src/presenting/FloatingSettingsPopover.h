#pragma once

#include <QWidget>

#include "platform/core/Signal.h"
#include "stage/inspector/InspectorTab.h"

class QScrollArea;

namespace mirovan {

class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class InspectorFormColumn;
class StageModel;
class SegmentedPicker;
class SettingsStore;

// The floating control bar's settings: a small stage inspector with the same three
// tabs (the same stored tab as the stage's inspector) and a short choice of controls,
// each writing the shared stage look.
class FloatingSettingsPopover : public QWidget {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 460;

    // Without `tabs` the tab is not kept.
    FloatingSettingsPopover(StageModel& presentation, AppearanceSettings& settings,
                            DeviceFrameService& frames, DeviceViewerModel& device, SettingsStore* tabs,
                            QWidget* parent = nullptr);

    InspectorTab tab() const { return m_tab; }
    void setTab(InspectorTab tab);
    SegmentedPicker& picker() const { return *m_picker; }
    InspectorFormColumn* form() const { return m_form; }

private:
    void buildForm();
    bool resolvesToSkin() const;

    StageModel& m_presentation;
    AppearanceSettings& m_settings;
    DeviceFrameService& m_frames;
    DeviceViewerModel& m_device;
    SettingsStore* m_tabs;
    InspectorTab m_tab;
    SegmentedPicker* m_picker;
    QScrollArea* m_scroll;
    InspectorFormColumn* m_form = nullptr;
    bool m_builtForSkin = false;
    Connection m_lookWatch;
};

}  // namespace mirovan
