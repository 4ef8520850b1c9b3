#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QWidget>

#include <functional>

namespace mirovan {

// The small accent dot a user pulls to resize a webcam bubble. The owner centres it on
// a corner of the bubble (`placeAt`); its whole 28-point square takes the pointer, before
// the bubble beneath, so a drag that starts on it resizes instead of moving. Under the
// pointer it shows the crosshair. Hidden, it is transparent but still takes the pointer.
class ResizeDot : public QWidget {
public:
    explicit ResizeDot(QWidget* parent = nullptr);
    ~ResizeDot() override;

    void placeAt(QPointF centre);
    void setDotVisible(bool visible);
    bool isDotVisible() const { return m_isVisible; }
    bool isHovered() const { return m_isHovered; }

    // Told when the pointer enters (true) or leaves (false) the square, before the cursor
    // changes.
    std::function<void(bool)> onHover;
    // The resize gesture: the pointer's travel in global points since the press, once it
    // has moved a point; then its end (also when the release never comes).
    std::function<void(QPointF translation)> onDragChanged;
    std::function<void()> onDragEnded;

    // Tells the owner and pushes the crosshair onto the cursor stack, or pops it.
    void hoverChanged(bool hovering);

    // The dot centred on `centre`, for owners that draw their overlay themselves.
    static void paint(QPainter& painter, QPointF centre, const QColor& accent);

    static constexpr int hitSide = 28;
    static constexpr double dotDiameter = 12;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void endDrag();

    bool m_isVisible = false;
    bool m_isHovered = false;
    bool m_isPressed = false;
    bool m_isDragging = false;
    QPointF m_pressGlobal;
};

}  // namespace mirovan
