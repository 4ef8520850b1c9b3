#include "ui/PopoverRow.h"

#include <QEnterEvent>
#include <QPainter>

namespace mirovan {

PopoverRow::PopoverRow(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void PopoverRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    Colors colors{palette().color(QPalette::WindowText), palette().color(QPalette::PlaceholderText)};
    if (m_hovering) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        colors.primary = Qt::white;
        colors.secondary = QColor(255, 255, 255, 204);
    }
    paintContent(painter, rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0), colors);
}

void PopoverRow::enterEvent(QEnterEvent* event) {
    m_hovering = isEnabled();
    update();
    QAbstractButton::enterEvent(event);
}

void PopoverRow::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PopoverRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hovering = false;
    QAbstractButton::changeEvent(event);
}

}  // namespace mirovan
