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
    m_paintedFor = {};
    update();
}

void BackgroundTile::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_picture.isNull() || m_paintedFor != pixels) {
        m_picture = m_paint(pixels);
        m_paintedFor = pixels;
    }
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    // The picture as the fill of the rounded shape (cheaper than clipping to it), stretched
    // over the tile whatever its pixel size.
    QBrush fill(m_picture);
    fill.setTransform(QTransform::fromScale(double(width()) / m_picture.width(), double(height()) / m_picture.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(shape);
    if (m_selected) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(shape);
    }
}

}  // namespace mirovan
