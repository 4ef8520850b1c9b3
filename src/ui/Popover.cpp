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
    const QRect area = availableAreaAt(bottomCentre);
    // Above the anchor when the screen ends below it and there is room above.
    if (place.bottom() > area.bottom()) {
        QRect above = place;
        above.moveBottom(anchor->mapToGlobal(QPoint(0, 0)).y() - 1);
        if (above.top() >= area.top())
            place = above;
    }
    place.moveLeft(keptInside(place, area).left());
    move(place.topLeft());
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
