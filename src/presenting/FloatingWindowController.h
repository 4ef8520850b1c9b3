#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "media/scene/paint/ResolvedFrame.h"
#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "presenting/FloatingInteraction.h"
#include "presenting/FloatingSurface.h"
#include "presenting/FloatingWindowOutline.h"
#include "stage/model/PhoneSizing.h"

class QPropertyAnimation;
class QScreen;
class QTimer;

namespace mirovan {

class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class FloatingControlPanel;
class FloatingPhoneView;
class PhoneWindow;
class SettingsStore;

// What the floating phone asks of the one who started it (the presentation controller).
class FloatingWindowControllerDelegate {
public:
    virtual ~FloatingWindowControllerDelegate() = default;
    virtual void stopFloating() = 0;
    virtual void toggleAlwaysOnTop() = 0;
    virtual void toggleFloatingControls() = 0;
    virtual bool floatingControlsShown() const = 0;
    // Builds the settings popover's content.
    virtual std::unique_ptr<QWidget> makeFloatingSettings() = 0;
};

// Owns the floating phone window while the phone floats: its size (the long side of the
// phone screen, kept in the look once the user changes it), its place, its frame, which
// follows the phone, and the control panel beside it, whose place is kept across launches.
// Main thread only.
class FloatingWindowController final : public PhoneSizing, public FloatingInteractionDelegate {
public:
    struct Services {
        DeviceViewerModel& device;
        AppearanceSettings& appearance;
        DeviceFrameService& frames;
        // Where the control panel's place is kept; only while the program runs without one.
        SettingsStore* settings = nullptr;
    };

    static constexpr std::string_view kControlsFrameKey = "FloatingControls";

    FloatingWindowController(Services services, FloatingWindowControllerDelegate& delegate, FloatingSurface surface);
    ~FloatingWindowController() override;
    FloatingWindowController(const FloatingWindowController&) = delete;
    FloatingWindowController& operator=(const FloatingWindowController&) = delete;

    // Sizes and centres the window on `screen` (the primary screen when none), shows it
    // and places the control panel.
    void show(QScreen* screen);
    PhoneWindow& window() const { return *m_window; }
    FloatingPhoneView& view() const { return *m_view; }
    FloatingControlPanel& controlPanel();
    void setControlsVisible(bool visible);
    void setAlwaysOnTop(bool onTop);
    // The window's place, or where a resize on its way will put it.
    Rect frame() const;

    // PhoneSizing
    void makeBigger() override;
    void makeSmaller() override;
    void restoreDefaultSize() override;

    // FloatingInteractionDelegate, public for the control bar and tests.
    double screenLength() const override { return m_screenLength; }
    void setScreenLength(double length, bool animated) override;
    FrameMetrics metrics() const override { return m_resolved.metrics(); }
    void beginResize(PhoneCorner corner) override;
    void resize(double dx, double dy) override;
    void endResize() override;
    std::unique_ptr<QMenu> contextMenu() override;

private:
    struct ResizeStart {
        Rect frame;
        double length;
        PhoneCorner corner;
    };

    ResolvedFrame currentFrame() const;
    double aspect() const;
    QScreen* windowScreen() const;
    Size availableArea() const;
    void refreshFrame();
    void relayout(bool animated);
    void setFrame(const Rect& frame, bool animated);
    void applyRegion();
    void storeLength();
    void saveControlsFrame();

    Services m_services;
    FloatingWindowControllerDelegate& m_delegate;
    FloatingSurface m_surface;
    std::unique_ptr<PhoneWindow> m_window;
    FloatingPhoneView* m_view = nullptr;
    std::unique_ptr<FloatingInteraction> m_interaction;
    std::unique_ptr<FloatingControlPanel> m_controlPanel;
    // A move of the panel is kept once it has come to rest, not at every step of a drag.
    std::unique_ptr<QTimer> m_controlsSave;
    QPropertyAnimation* m_animation = nullptr;
    ResolvedFrame m_resolved;
    double m_screenLength = 0;
    Rect m_frame;
    FloatingWindowRegions m_regions;
    std::optional<ResizeStart> m_resizeStart;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
