#include "editor/preview/IntelligenceSweep.h"

#include <QConicalGradient>
#include <QPainter>

#include <algorithm>

#include "editor/preview/IntelligenceGlow.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage filled(const QPainterPath& shape, QSize size, QPointF offset, double shrink = 1) {
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(1 / shrink, 1 / shrink);
    painter.translate(offset);
    painter.fillPath(shape, Qt::white);
    return image;
}

// Clear from 220 degrees plus `degrees`, white at 280, clear again at 340. Gradient
// positions run against the clock from the wedge's start.
QConicalGradient wedgeAround(QPointF centre, double degrees) {
    QConicalGradient wedge(centre, -(220 + degrees));
    wedge.setColorAt(0, Qt::transparent);
    wedge.setColorAt(1 - 120.0 / 360, Qt::transparent);
    wedge.setColorAt(1 - 60.0 / 360, Qt::white);
    wedge.setColorAt(1, Qt::transparent);
    return wedge;
}

}  // namespace

void IntelligenceSweep::build(const QPainterPath& shape, QSizeF frame, double blurRadius, QSize canvas,
                              QPointF offset) {
    m_frame = frame;
    m_offset = offset;
    m_blurRadius = blurRadius;
    // The rim: the shape less its blurred self, a soft band inside the edge.
    m_rimMask = filled(shape, canvas, offset);
    QImage blurred = filled(shape, canvas, offset);
    gaussianBlur(blurred, blurRadius);
    {
        QPainter painter(&m_rimMask);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, blurred);
    }
    m_lineMask = blank(canvas);
    {
        QPainter painter(&m_lineMask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset);
        painter.strokePath(shape, QPen(Qt::white, 0.5));
    }
    // The wedge's blur, two thirds of the rim's, loses nothing on a copy shrunk so that
    // it still spans two of its pixels.
    m_wedgeShrink = std::clamp(int(blurRadius / 1.5 / 2), 1, 4);
    m_wedgeShape = filled(shape, (canvas + QSize(m_wedgeShrink - 1, m_wedgeShrink - 1)) / m_wedgeShrink, offset,
                          m_wedgeShrink);
    m_wedge = blank(m_wedgeShape.size());
    m_canvas = blank(canvas);
}

void IntelligenceSweep::paintMasked(QPainter& painter, QPointF at, const QBrush& colours, const QImage& mask) {
    m_canvas.fill(Qt::transparent);
    {
        QPainter layer(&m_canvas);
        layer.fillRect(m_canvas.rect(), colours);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(0, 0, mask);
    }
    painter.drawImage(at, m_canvas);
}

void IntelligenceSweep::paint(QPainter& painter, QPointF at, double degrees) {
    if (m_canvas.isNull())
        return;
    const double before = painter.opacity();
    painter.setOpacity(before * kOpacity);
    // The hairline, white at the tertiary level.
    paintMasked(painter, at, QColor(255, 255, 255, 77), m_lineMask);
    sweepLayer(painter, at, degrees);
    painter.setOpacity(before);
}

void IntelligenceSweep::sweepLayer(QPainter& painter, QPointF at, double degrees) {
    const QPointF centre(m_canvas.width() / 2.0, m_canvas.height() / 2.0);
    // The rim shows only where the wedge, filling the shape and blurred by two thirds of
    // the rim's blur, passes; the canvas's margin leaves the blur room on every side.
    m_wedge.fill(Qt::transparent);
    {
        QPainter layer(&m_wedge);
        layer.drawImage(0, 0, m_wedgeShape);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.fillRect(m_wedge.rect(), wedgeAround(centre / m_wedgeShrink, degrees));
    }
    gaussianBlur(m_wedge, m_blurRadius / 1.5 / m_wedgeShrink);

    QLinearGradient palette(m_offset, m_offset + QPointF(m_frame.width(), m_frame.height()));
    for (std::size_t i = 0; i < IntelligenceGlow::kPalette.size(); ++i)
        palette.setColorAt(double(i) / double(IntelligenceGlow::kPalette.size() - 1), IntelligenceGlow::kPalette[i]);
    m_canvas.fill(Qt::transparent);
    {
        QPainter layer(&m_canvas);
        layer.fillRect(m_canvas.rect(), palette);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(0, 0, m_rimMask);
        layer.setRenderHint(QPainter::SmoothPixmapTransform);
        layer.drawImage(QRectF(QPointF(0, 0), QSizeF(m_wedge.size() * m_wedgeShrink)), m_wedge);
    }
    painter.drawImage(at, m_canvas);

    // The outline in the wedge's light.
    paintMasked(painter, at, wedgeAround(centre, degrees), m_lineMask);
}

}  // namespace mirovan
