#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/core/Signal.h"

namespace mirovan {

class AppearanceSettings;
class ControlBarButton;
class GlassControlBar;

// What the floating control bar does beyond the look.
struct FloatingControlActions {
    std::function<void()> backToStage;
    std::function<void()> zoomOut;
    std::function<void()> zoomIn;
    std::function<void()> toggleAlwaysOnTop;
};

// The floating phone's control bar: one row of control-bar buttons (stop presenting,
// smaller, bigger, the camera bubble, always on top and the settings popover) in a clear
// margin of 8 points. It follows the look, whoever changes it.
class FloatingControlBar : public QWidget {
public:
    static constexpr int kMargin = 8;

    FloatingControlBar(AppearanceSettings& appearance, FloatingControlActions actions,
                       std::function<std::unique_ptr<QWidget>()> settings, QWidget* parent = nullptr);
    ~FloatingControlBar() override;

    GlassControlBar& bar() const { return *m_bar; }
    ControlBarButton& stopButton() const { return *m_stop; }
    ControlBarButton& smallerButton() const { return *m_smaller; }
    ControlBarButton& biggerButton() const { return *m_bigger; }
    ControlBarButton& cameraButton() const { return *m_camera; }
    ControlBarButton& onTopButton() const { return *m_onTop; }
    ControlBarButton& settingsButton() const { return *m_settings; }
    // Whether the settings popover is open; the settings button shows as on meanwhile.
    bool isSettingsPresented() const { return !m_popover.isNull(); }
    // The open settings popover, if any.
    QWidget* settingsPopover() const { return m_popover.data(); }

    // Turns the camera bubble on or off in the look.
    void toggleCamera();
    void toggleSettings();

private:
    void showLook();

    AppearanceSettings& m_appearance;
    FloatingControlActions m_actions;
    std::function<std::unique_ptr<QWidget>()> m_makeSettings;
    GlassControlBar* m_bar = nullptr;
    ControlBarButton* m_stop = nullptr;
    ControlBarButton* m_smaller = nullptr;
    ControlBarButton* m_bigger = nullptr;
    ControlBarButton* m_camera = nullptr;
    ControlBarButton* m_onTop = nullptr;
    ControlBarButton* m_settings = nullptr;
    QPointer<QWidget> m_popover;
    Connection m_lookWatch;
};

}  // namespace mirovan
