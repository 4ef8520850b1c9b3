/*
 * Keeps the backdrop as a picture in device pixels, brings its changed parts up to date at each
 * paint, then copies the asked area to the painter. The copy goes either through Qt or, when the
 * target's pixels can be written directly, band by band with the caller's layer following. The
 * return value tells the caller whether that layer has been laid.
 */
#include "welcome/HelloBackdropPicture.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "welcome/art/DevicePixels.h"
#include "welcome/art/WelcomeHelloArt.h"

namespace mirovan {
namespace {

// Rows copied before what lies over them is laid: few enough that they are still in the
// cache when it is.
constexpr int kBandRows = 16;

}  // namespace

bool HelloBackdropPicture::paint(QPainter& painter, const QWidget& art, const QRect& area, double t,
                                 const OverBand& over, const RoundedPixels* hidden) {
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
    const QRect pixels =
        QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() & m_picture.rect();
    const QPoint origin = nearestDevicePixel(painter, QPointF(0, 0));
    QImage* target = pixelTarget(painter);
    if (!over || target == nullptr || painter.opacity() != 1) {
        drawOnDevicePixels(painter, origin + pixels.topLeft(), m_picture, pixels);
        return false;
    }
    // The copy Qt would make of the opaque picture, row by row.
    for (const QRect& place : pixelsInsideClip(painter, pixels.translated(origin)) & target->rect()) {
        for (int top = place.top(); top <= place.bottom(); top += kBandRows) {
            const QRect band(place.left(), top, place.width(), std::min(kBandRows, place.bottom() + 1 - top));
            for (int y = band.top(); y <= band.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(target->scanLine(y));
                // Shifted back by the origin so that one x serves both rows: with the origin at
                // 10, target column 10 reads picture column 0.
                const QRgb* from = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y - origin.y())) - origin.x();
                const auto copy = [&](int first, int last) {
                    if (first <= last)
                        std::memcpy(row + first, from + first,
                                    static_cast<std::size_t>(last - first + 1) * sizeof(QRgb));
                };
                // Without a hidden shape the range is 1 to 0, which counts as empty, and the whole
                // row is copied.
                const auto [hiddenFirst, hiddenLast] = hidden != nullptr ? hidden->columns(y) : std::pair{1, 0};
                if (hiddenFirst > hiddenLast) {
                    copy(band.left(), band.right());
                } else {
                    // For a band of 0 to 99 with 40 to 59 hidden, 0 to 39 and 60 to 99 are copied;
                    // a piece that comes out reversed is skipped by `copy`.
                    copy(band.left(), std::min(band.right(), hiddenFirst - 1));
                    copy(std::max(band.left(), hiddenLast + 1), band.right());
                }
            }
            over(*target, band);
        }
    }
    return true;
}

// The null picture no longer matches the art's size, so the next `paint` builds it anew.
void HelloBackdropPicture::clear() {
    m_picture = QImage();
    m_drawn.clear();
}

void HelloBackdropPicture::redraw(const QWidget& art, const QRect& area, double t) {
    if (area.isEmpty())
        return;
    // Without the flag for children, the parent paints itself but not the art, which lies inside
    // it.
    art.parentWidget()->render(&m_picture, area.topLeft(), QRegion(area.translated(art.pos())),
                               QWidget::DrawWindowBackground);
    QPainter layer(&m_picture);
    layer.setRenderHint(QPainter::Antialiasing);
    // The glow and shadow are translucent: without the clip they would be blended a second time
    // over the parts of the picture that are kept.
    layer.setClipRect(area);
    WelcomeHelloArt::paintBackdrop(layer, t);
}

}  // namespace mirovan
