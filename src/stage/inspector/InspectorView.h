#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "model/phone/StageCommand.h"
#include "platform/core/Geometry.h"
#include "stage/inspector/DeveloperSection.h"
#include "stage/inspector/InspectorTab.h"
#include "stage/inspector/PhoneKeyboardSection.h"
#include "stage/inspector/ShotsSection.h"

class QScrollArea;

namespace mirovan {

class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class FrameStyleSection;
class InspectorFormColumn;
class PhoneSection;
class InspectorTabPicker;
class SettingsStore;
class WallpaperProvider;

// The stage window's inspector column: the tab picker on top and, below it, one
// scrolling form of the chosen tab's sections. A tab's sections are built when the tab
// is chosen and then only set from the look in place, so a slider being dragged or a
// field being typed in is never rebuilt under the pointer. The tab is kept under
// "inspector.tab".
class InspectorView : public QWidget {
public:
    struct Services {
        AppearanceSettings& appearance;
        SettingsStore& settings;
        DeviceViewerModel& device;
        // What "Camera Settings…" opens; nothing disables the button.
        std::function<void()> openCameraSettings;
        // Installs an app file on the phone on the stage; the message to show.
        std::function<Task<std::string>(std::filesystem::path)> installApp;
        std::function<void()> openLogs;
        DeveloperSection::ChooseFile chooseAppFile = DeveloperSection::chooseAppFile;
        // The presentation controller's stage commands (shots).
        std::function<void(const StageCommand&)> perform;
        ShotsSection::Commands shotCommands;
        DeviceFrameService& frames;
        // The presentation controller's Default Size of the phone, its typing and its last shot.
        std::function<void()> restoreDefaultSize;
        PhoneKeyboardSection::Typing typing;
        Observed<std::optional<int>>& activeShot;
        // The desktop wallpaper the stage shows (none: no note about it).
        WallpaperProvider* wallpaper = nullptr;
    };

    explicit InspectorView(Services services, QWidget* parent = nullptr);

    InspectorTab tab() const { return m_tab; }
    void setTab(InspectorTab tab);
    InspectorTabPicker& picker() { return *m_picker; }
    // The sections of the tab on show.
    InspectorFormColumn* form() const { return m_form; }

private:
    // Which phone the device tab's sections are for.
    enum class DeviceKind { android, simulator, iPhone };
    DeviceKind deviceKind() const;
    void buildForm();
    // Swaps the device tab's sections when another kind of phone comes on the stage.
    void followDeviceKind();
    // Names the frame in use and shows the frame style unless the frame is a skin.
    void updateFrame();

    Services m_services;
    InspectorTab m_tab;
    DeviceKind m_deviceKind = DeviceKind::android;
    // Whether an iPhone was shown when the form was built.
    bool m_builtForIPhone = false;
    InspectorTabPicker* m_picker;
    QScrollArea* m_scroll;
    InspectorFormColumn* m_form = nullptr;
    QPointer<PhoneSection> m_phone;
    QPointer<FrameStyleSection> m_frameStyle;
    std::vector<Connection> m_frameWatches;
    std::vector<Connection> m_kindWatches;
};

}  // namespace mirovan
