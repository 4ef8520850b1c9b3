#include "stage/inspector/BackgroundTile.h"

#include <QPainter>
#include <QPainterPath>

namespace mirovan {
namespace {

constexpr qreal kCornerRadius = 7;

}  // namespace

BackgroundTile::BackgroundTile(const QString& title, Paint paint, QWidget* parent)
    : QAbstractButton(parent), m_paint(std::move(paint)) {
    setToolTip(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(10);
}

void BackgroundTile::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

void BackgroundTile::redraw() {
    m_picture = QImage();
    update();
}

void BackgroundTile::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_picture.size() != pixels) {
        m_picture = m_paint(pixels);
        m_picture.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    painter.setClipPath(shape);
    painter.drawImage(QRectF(rect()), m_picture);
    painter.setClipping(false);
    if (m_selected) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(shape);
    }
}

}  // namespace mirovan
