#pragma once

#include <QWidget>

#include <vector>

#include "platform/core/Signal.h"
#include "stage/inspector/InspectorTab.h"

class QScrollArea;

namespace mirovan {

class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class InspectorFormColumn;
class InspectorTabPicker;
class StageModel;
class SettingsStore;

// The floating control bar's settings: a small stage inspector with the same three
// tabs (the same stored tab as the stage's inspector) and a short choice of controls,
// each writing the shared stage look. Its sections fit its width: nothing scrolls
// sideways.
class FloatingSettingsPopover : public QWidget {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 460;

    // Without `tabs` the tab is not kept.
    FloatingSettingsPopover(StageModel& presentation, AppearanceSettings& settings, DeviceFrameService& frames,
                            DeviceViewerModel& device, SettingsStore* tabs, QWidget* parent = nullptr);

    InspectorTab tab() const { return m_tab; }
    void setTab(InspectorTab tab);
    InspectorTabPicker& picker() const { return *m_picker; }
    InspectorFormColumn* form() const { return m_form; }
    QScrollArea& scrollArea() const { return *m_scroll; }

    static constexpr const char* kCuesNeedAndroid = "Cues work with Android phones.";

private:
    // The sections of the chosen tab, in a new form column.
    InspectorFormColumn* tabContent();
    QWidget* phoneSection(QWidget* parent);
    QWidget* cameraSection(QWidget* parent);
    void rebuild();
    bool resolvesToSkin() const;

    StageModel& m_presentation;
    AppearanceSettings& m_settings;
    DeviceFrameService& m_frames;
    DeviceViewerModel& m_device;
    SettingsStore* m_tabs;
    InspectorTab m_tab;
    InspectorTabPicker* m_picker;
    QScrollArea* m_scroll;
    InspectorFormColumn* m_form = nullptr;
    // What the shown form was built for: a change of either builds it anew.
    bool m_builtForSkin = false;
    bool m_builtForIPhone = false;
    Connection m_lookWatch;
    std::vector<Connection> m_deviceWatches;
};

}  // namespace mirovan
