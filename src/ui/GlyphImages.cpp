/*
 * Paints small pixmaps and keeps them in static hashes, so that a repeated request skips the shape
 * drawing. The star is kept as a black mask and coloured on a copy, while a dot is kept finished.
 * The hashes have no lock, so calls belong on the GUI thread, like other QPixmap work.
 */
#include "ui/GlyphImages.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace mirovan {
namespace {

constexpr int kStarSide = 18;

QPixmap blank(double side, qreal devicePixelRatio) {
    // Rounded up so that a fractional ratio cuts nothing off: 18 points at 1.25 is 22.5, giving 23
    // pixels.
    const int pixels = int(std::ceil(side * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    // Set before any painting, so that painters on the pixmap work in points.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPainterPath starOutline(const QRectF& rect) {
    const QPointF c = rect.center();
    const double r = std::min(rect.width(), rect.height()) / 2;
    // Both control points of a side coincide, at k from the centre on each axis. For a side of 18,
    // r is 9 and k is 2.7; the middle of a curve then lies 3.15 from the centre on each axis,
    // where a straight side would pass at 4.5.
    const double k = 0.3 * r;
    QPainterPath star;
    star.moveTo(c.x(), c.y() - r);
    star.cubicTo(c.x() + k, c.y() - k, c.x() + k, c.y() - k, c.x() + r, c.y());
    star.cubicTo(c.x() + k, c.y() + k, c.x() + k, c.y() + k, c.x(), c.y() + r);
    star.cubicTo(c.x() - k, c.y() + k, c.x() - k, c.y() + k, c.x() - r, c.y());
    star.cubicTo(c.x() - k, c.y() - k, c.x() - k, c.y() - k, c.x(), c.y() - r);
    star.closeSubpath();
    return star;
}

QPixmap starGlyph(const QColor& tint, qreal devicePixelRatio) {
    static QHash<qreal, QPixmap> coverage;
    auto found = coverage.find(devicePixelRatio);
    if (found == coverage.end()) {
        QPixmap mask = blank(kStarSide, devicePixelRatio);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(starOutline(QRectF(0, 0, kStarSide, kStarSide)), Qt::black);
        painter.end();
        found = coverage.insert(devicePixelRatio, mask);
    }
    // Pixmaps share their data until painted on, so the tinting below detaches this copy and
    // leaves the kept mask black.
    QPixmap tinted = *found;
    QPainter painter(&tinted);
    // SourceIn replaces the colour but scales the tint by the mask's alpha, which keeps the smooth
    // edges.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, kStarSide, kStarSide), tint);
    return tinted;
}

QPixmap colorDotImage(const QColor& color, double diameter, qreal devicePixelRatio) {
    static QHash<QString, QPixmap> dots;
    // The key holds everything the drawing depends on, alpha included, so a translucent colour
    // does not get the opaque dot.
    const QString key = color.name(QColor::HexArgb) + QLatin1Char('-') + QString::number(diameter) + QLatin1Char('@') +
                        QString::number(devicePixelRatio);
    if (const auto found = dots.constFind(key); found != dots.constEnd())
        return *found;
    QPixmap dot = blank(diameter, devicePixelRatio);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen's width, so the outline stays within the pixmap.
    const QRectF oval = QRectF(0, 0, diameter, diameter).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(oval);
    painter.setPen(QPen(QColor(0, 0, 0, 38), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(oval);
    painter.end();
    dots.insert(key, dot);
    return dot;
}

}  // namespace mirovan
