#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Signal.h"

class QToolButton;

namespace mirovan {

class AppearanceSettings;

// What the floating control bar does beyond the look.
struct FloatingControlActions {
    std::function<void()> backToStage;
    std::function<void()> zoomOut;
    std::function<void()> zoomIn;
    std::function<void()> toggleAlwaysOnTop;
};

// The small always-on-top panel beside the floating phone: stop presenting, smaller,
// bigger, the camera bubble, always on top and the settings popover. A drag anywhere on
// it moves it. It follows the look, whoever changes it.
class FloatingControlPanel : public QWidget {
public:
    FloatingControlPanel(AppearanceSettings& appearance, FloatingControlActions actions,
                         std::function<std::unique_ptr<QWidget>()> settings);
    ~FloatingControlPanel() override;

    QToolButton& stopButton() const { return *m_stop; }
    QToolButton& smallerButton() const { return *m_smaller; }
    QToolButton& biggerButton() const { return *m_bigger; }
    QToolButton& cameraButton() const { return *m_camera; }
    QToolButton& onTopButton() const { return *m_onTop; }
    QToolButton& settingsButton() const { return *m_settings; }
    // The open settings popover, if any.
    QWidget* settingsPopover() const { return m_popover.data(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showLook();
    void toggleSettings();

    AppearanceSettings& m_appearance;
    FloatingControlActions m_actions;
    std::function<std::unique_ptr<QWidget>()> m_makeSettings;
    QToolButton* m_stop = nullptr;
    QToolButton* m_smaller = nullptr;
    QToolButton* m_bigger = nullptr;
    QToolButton* m_camera = nullptr;
    QToolButton* m_onTop = nullptr;
    QToolButton* m_settings = nullptr;
    QPointer<QWidget> m_popover;
    Connection m_lookWatch;
    std::optional<QPoint> m_dragOffset;
};

}  // namespace mirovan
