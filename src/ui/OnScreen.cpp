#include "ui/OnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace mirovan {

QRect keptInside(const QRect& wanted, const QRect& area) {
    QRect kept = wanted;
    kept.moveLeft(std::max(area.left(), std::min(kept.left(), area.right() + 1 - kept.width())));
    kept.moveTop(std::max(area.top(), std::min(kept.top(), area.bottom() + 1 - kept.height())));
    return kept;
}

QRect availableAreaAt(const QPoint& point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void moveOnScreen(QWidget& popup, const QPoint& topLeft) {
    const QRect area = availableAreaAt(topLeft);
    const QRect wanted(topLeft, popup.frameGeometry().size());
    popup.move(area.isEmpty() ? topLeft : keptInside(wanted, area).topLeft());
}

void placeNewWindow(QWidget& window, const QWidget* over) {
    const bool hasAnchor = over && over->isVisible() && over != &window;
    const QPoint centre = hasAnchor ? over->frameGeometry().center() : QPoint();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = hasAnchor ? availableAreaAt(centre) : primary ? primary->availableGeometry() : QRect();
    if (area.isEmpty())
        return;
    // The window manager's title bar and borders come on top of the size asked for; a
    // window not yet shown has none, so leave room for a common one.
    constexpr int kDecorationAllowance = 40;
    const QSize limit(area.width() - kDecorationAllowance / 2, area.height() - kDecorationAllowance);
    QSize size = window.size().isValid() && window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    size = size.boundedTo(limit).expandedTo(window.minimumSize().boundedTo(limit));
    window.resize(size);
    QRect frame(QPoint(), QSize(size.width(), size.height() + kDecorationAllowance));
    frame.moveCenter(hasAnchor ? centre : area.center());
    window.move(keptInside(frame, area).topLeft());
}

}  // namespace mirovan
