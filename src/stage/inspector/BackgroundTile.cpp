/*
 * Shows a picture painted by the caller as a rounded, clickable tile, and keeps the finished
 * result between paints. When the picture is missing or the pixel size has changed, paintEvent
 * asks m_paint for a new one and shaped() scales and cuts it with the mask from makeShape. Other
 * paints copy the kept image and, if selected, draw the ring over it. redraw() drops the picture
 * but leaves the mask, which is rebuilt when the pixel size changes.
 */
#include "stage/inspector/BackgroundTile.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdint>

#include "media/scene/paint/BilinearScale.h"
#include "platform/core/pixels/RowMixing.h"

namespace mirovan {
namespace {

constexpr qreal kCornerRadius = 7;

// Serves both as the mask and as the path of the ring, so the two line up. The inset of 1 leaves
// room for the outer half of the ring's 2-wide pen, which would otherwise be clipped at the
// widget's edge.
QPainterPath outline(const QSizeF& size) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    return shape;
}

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
    // A null picture is what makes the next paintEvent call m_paint again.
    m_picture = QImage();
    m_paintedFor = {};
    update();
}

void BackgroundTile::makeShape(QSize pixels, qreal ratio) {
    m_shape.coverage = QImage(pixels, QImage::Format_Alpha8);
    // A new QImage holds undefined pixels, and the fill below touches only those under the shape.
    m_shape.coverage.fill(0);
    {
        // The inner block ends the painter before the scan below reads the pixels.
        QPainter painter(&m_shape.coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is measured in logical units: at ratio 2, a mask of 160 by 104 pixels holds
        // the shape of an 80 by 52 tile.
        painter.scale(ratio, ratio);
        painter.fillPath(outline(QSizeF(pixels) / ratio), Qt::black);
    }
    m_shape.fullRuns.clear();
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* line = m_shape.coverage.constScanLine(y);
        // Trims the row from both ends to its fully covered pixels. A row without any, such as the
        // empty top row of the inset shape, gives from == to == width, so shaped() cuts all of it
        // in its first loop. Pixels between the ends are not checked, which holds for a rounded
        // rectangle but not for a shape with gaps.
        int from = 0, to = pixels.width();
        while (from < to && line[from] != 255)
            ++from;
        while (to > from && line[to - 1] != 255)
            --to;
        m_shape.fullRuns.emplace_back(from, to);
    }
}

// The picture stretched to the tile's pixels and cut to its shape here, so that each
// frame is one plain copy to the screen (a stretched, clipped fill costs several times
// as much and wakes Qt's drawing threads on every tile).
QImage BackgroundTile::shaped(const QImage& picture, QSize pixels, qreal ratio) const {
    // convertToFormat() may share pixels with the caller's picture; the non-const scanLine() below
    // detaches first, so that picture is not altered.
    QImage image = picture.size() == pixels ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                            : bilinearScaled(picture, pixels, QRect(QPoint(0, 0), pixels));
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uchar* coverage = m_shape.coverage.constScanLine(y);
        const auto [from, to] = m_shape.fullRuns[std::size_t(y)];
        // Widens the coverage from 0–255 to 0–256, so that full coverage becomes an exact 256: 255
        // gives 256, 128 gives 129, while 127 and 0 stay.
        const auto cut = [&](int x) { line[x] = mixPixels(0, line[x], coverage[x] + (coverage[x] >> 7)); };
        for (int x = 0; x < from; ++x)
            cut(x);
        for (int x = to; x < pixels.width(); ++x)
            cut(x);
    }
    // Makes the image count in logical units, so 160 pixels at ratio 2 are drawn 80 wide.
    image.setDevicePixelRatio(ratio);
    return image;
}

void BackgroundTile::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    if (m_picture.isNull() || m_paintedFor != pixels) {
        if (m_shape.coverage.size() != pixels)
            makeShape(pixels, ratio);
        const QImage picture = m_paint(pixels);
        // When m_paint returns a null image, nothing is drawn and the next paint asks again.
        m_picture = picture.isNull() ? QImage() : shaped(picture, pixels, ratio);
        m_paintedFor = pixels;
    }
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
    // Drawn over the kept image rather than into it, so a change of selection does not paint the
    // picture again.
    if (m_selected) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(outline(QSizeF(size())));
    }
}

}  // namespace mirovan
