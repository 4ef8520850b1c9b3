#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>

#include "model/look/FrameMetrics.h"
#include "model/look/PhoneCorner.h"

class QMenu;
class QMouseEvent;
class QWidget;

namespace mirovan {

// What the floating phone's pointer handling needs of the window's owner.
class FloatingInteractionDelegate {
public:
    virtual ~FloatingInteractionDelegate() = default;
    virtual FrameMetrics metrics() const = 0;
    virtual double screenLength() const = 0;
    virtual void beginResize(PhoneCorner corner) = 0;
    // One step of a corner drag: the pointer's travel since the press, in screen points.
    virtual void resize(double dx, double dy) = 0;
    virtual void endResize() = 0;
    virtual std::unique_ptr<QMenu> contextMenu() = 0;
    virtual void setScreenLength(double length, bool animated) = 0;
};

// The pointer behaviour of the borderless floating phone, seen before the phone does: a
// press on the frame or around it moves the window (anywhere with Alt), a press near a
// canvas corner resizes it keeping the phone's shape, a pinch zooms, a right click off
// the screen opens the menu. Presses on the screen are left to become touches.
class FloatingInteraction : public QObject {
public:
    // Watches `content`, the widget that fills the window `window`.
    FloatingInteraction(QWidget& window, QWidget& content, FloatingInteractionDelegate& delegate);
    ~FloatingInteraction() override;

    // The delegate is gone: nothing is consumed any more.
    void detach() { m_delegate = nullptr; }
    bool isShowingResizeCursor() const { return m_showsResizeCursor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { none, resizing, moving };

    bool handleLeftPress(QMouseEvent& event);
    bool handleRightPress(QMouseEvent& event);
    void updateCursor(QPointF at);
    bool isOnScreen(QPointF at) const;
    std::optional<PhoneCorner> cornerAt(QPointF at) const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
    FloatingInteractionDelegate* m_delegate;
    bool m_showsResizeCursor = false;
    Drag m_drag = Drag::none;
    QPointF m_pressGlobal;
    QPoint m_windowAtPress;
};

}  // namespace mirovan
