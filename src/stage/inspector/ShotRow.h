#pragma once

#include <QWidget>

#include <functional>

#include "model/look/Shot.h"

namespace mirovan {

// A miniature of the stage, 54 × 34: the phone where the shot puts it and, for a
// close-up, the box the camera sees.
class ShotDiagram : public QWidget {
public:
    static constexpr double kWidth = 54;
    static constexpr double kHeight = 34;

    ShotDiagram(const Shot& shot, double phoneAspect, QWidget* parent = nullptr);
    // The view box in diagram points; empty for a wide shot.
    QRectF viewBox() const;
    QRectF phoneBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shot m_shot;
    double m_phoneAspect;
};

// One saved shot: a click moves the camera to it; it can be dragged onto another row
// (carrying its slot number as text) and takes such drops.
class ShotRow : public QWidget {
public:
    struct Actions {
        std::function<void()> play;
        std::function<void()> update;
        std::function<void()> remove;
        std::function<void(int source)> move;
    };

    ShotRow(int slot, const Shot& shot, bool isActive, double phoneAspect, Actions actions, QWidget* parent = nullptr);
    int slot() const { return m_slot; }
    bool isActive() const { return m_isActive; }
    bool isDropTarget() const { return m_isDropTarget; }
    // Takes the text of a drop as a slot number; whether it was accepted.
    bool acceptDrop(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setDropTarget(bool on);

    int m_slot;
    bool m_isActive;
    Actions m_actions;
    std::optional<QPoint> m_pressedAt;
    bool m_isDropTarget = false;
};

}  // namespace mirovan
