#include "welcome/HelloBackdropPicture.h"

#include <QPainter>
#include <QWidget>

#include "welcome/art/DevicePixels.h"
#include "welcome/art/WelcomeHelloArt.h"

namespace mirovan {

void HelloBackdropPicture::paint(QPainter& painter, const QWidget& art, const QRect& area, double t) {
    const double ratio = devicePixelsPerPoint(painter);
    const QSize size = (QSizeF(art.size()) * ratio).toSize();
    MovingParts parts = WelcomeHelloArt::backdropParts(t);
    if (m_picture.size() != size || m_picture.devicePixelRatio() != ratio) {
        // Opaque: copied as it is, where a picture with alpha is blended.
        m_picture = QImage(size, QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(ratio);
        redraw(art, art.rect(), t);
    } else {
        for (const QRect& changed : changedArea(m_drawn, parts))
            redraw(art, changed & art.rect(), t);
    }
    m_drawn = std::move(parts);
    const QRect pixels = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
    drawOnDevicePixels(painter, nearestDevicePixel(painter, QPointF(0, 0)) + pixels.topLeft(), m_picture,
                       pixels & m_picture.rect());
}

void HelloBackdropPicture::clear() {
    m_picture = QImage();
    m_drawn.clear();
}

void HelloBackdropPicture::redraw(const QWidget& art, const QRect& area, double t) {
    if (area.isEmpty())
        return;
    art.parentWidget()->render(&m_picture, area.topLeft(), QRegion(area.translated(art.pos())),
                               QWidget::DrawWindowBackground);
    QPainter layer(&m_picture);
    layer.setRenderHint(QPainter::Antialiasing);
    layer.setClipRect(area);
    WelcomeHelloArt::paintBackdrop(layer, t);
}

}  // namespace mirovan
