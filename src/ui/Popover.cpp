#include "ui/Popover.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace mirovan {

Popover::Popover(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
}

void Popover::showBelow(QWidget* anchor) {
    adjustSize();
    const QPoint bottomCentre = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QPoint topLeft(bottomCentre.x() - width() / 2, bottomCentre.y());
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(topLeft);
    show();
}

void Popover::showBeside(const QRect& bounds) {
    adjustSize();
    constexpr int kGap = 8;
    QPoint topLeft(bounds.right() + 1 + kGap, bounds.center().y() - height() / 2);
    if (const QScreen* screen = QGuiApplication::screenAt(bounds.center())) {
        const QRect area = screen->availableGeometry();
        if (topLeft.x() + width() > area.right() + 1)
            topLeft.setX(bounds.left() - kGap - width());
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(topLeft);
    show();
}

void Popover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (onClosed)
        onClosed();
}

}  // namespace mirovan
