#include "ui/Popover.h"

#include "ui/OnScreen.h"

namespace mirovan {

Popover::Popover(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
}

void Popover::showBelow(QWidget* anchor) {
    adjustSize();
    const QPoint bottomCentre = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QRect place(QPoint(bottomCentre.x() - width() / 2, bottomCentre.y()), size());
    // Above the anchor when the screen ends below it.
    const QRect area = availableAreaAt(bottomCentre);
    if (place.bottom() > area.bottom())
        place.moveBottom(anchor->mapToGlobal(QPoint(0, 0)).y() - 1);
    move(keptInside(place, area).topLeft());
    show();
}

void Popover::showBeside(const QRect& bounds) {
    adjustSize();
    constexpr int kGap = 8;
    QRect place(QPoint(bounds.right() + 1 + kGap, bounds.center().y() - height() / 2), size());
    const QRect area = availableAreaAt(bounds.center());
    if (place.right() > area.right())
        place.moveLeft(bounds.left() - kGap - width());
    move(keptInside(place, area).topLeft());
    show();
}

void Popover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (onClosed)
        onClosed();
}

}  // namespace mirovan
