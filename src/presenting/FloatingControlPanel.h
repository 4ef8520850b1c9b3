#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "presenting/FloatingControlBar.h"
#include "presenting/FloatingSurface.h"

namespace mirovan {

class AppearanceSettings;

// The small panel beside the floating phone that holds its control bar: above other
// windows whatever the phone's always-on-top, without a taskbar entry, clear around the
// bar. It can take the keyboard (the popover's fields) and is moved by a drag anywhere on
// the bar.
class FloatingControlPanel : public QWidget {
public:
    static constexpr int kMargin = FloatingControlBar::kMargin;

    FloatingControlPanel(AppearanceSettings& appearance, FloatingControlActions actions,
                         std::function<std::unique_ptr<QWidget>()> settings);

    FloatingControlBar& controlBar() const { return *m_controls; }
    GlassControlBar& bar() const { return m_controls->bar(); }
    ControlBarButton& stopButton() const { return m_controls->stopButton(); }
    ControlBarButton& smallerButton() const { return m_controls->smallerButton(); }
    ControlBarButton& biggerButton() const { return m_controls->biggerButton(); }
    ControlBarButton& cameraButton() const { return m_controls->cameraButton(); }
    ControlBarButton& onTopButton() const { return m_controls->onTopButton(); }
    ControlBarButton& settingsButton() const { return m_controls->settingsButton(); }
    QWidget* settingsPopover() const { return m_controls->settingsPopover(); }
    // Told whenever the panel has moved (by the user's drag or by its owner).
    std::function<void()> onMoved;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyRegion();

    FloatingSurface m_surface;
    FloatingControlBar* m_controls;
    std::optional<QPoint> m_dragOffset;
};

}  // namespace mirovan
