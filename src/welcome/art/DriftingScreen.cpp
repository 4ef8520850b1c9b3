#include "welcome/art/DriftingScreen.h"

#include <QCache>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "welcome/art/DevicePixels.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

// Each blob's size, opacity, half period, start and travel, in fractions of the screen.
struct BlobPath {
    double width, height, opacity, k, startX, startY, travelX, travelY;
};
constexpr std::array<BlobPath, 3> kPaths{{
    {1.2, 0.6, 1.0, 9, -0.4, -0.12, 0.216, 0.06},
    {1.1, 0.5, 0.9, 11, 0.3, 0.3, -0.22, -0.04},
    {1.1, 0.5, 0.85, 10, -0.2, 0.66, 0.132, -0.07},
}};

double onHalfPoints(double value) { return std::round(value * 2) / 2; }

// A screen put together, kept with the look it shows.
struct ComposedScreen {
    QImage image;
    std::vector<double> look;
    // The rounded outline's coverage, for the screen's place within its pixels.
    QImage outline;
    QPointF outlineWithin{-1, -1};
};

// The screen kept under `key`, a picture of `size` made when there is none.
ComposedScreen& composedScreen(const QString& key, QSize size) {
    // A few screens of each page at device resolution, in KiB.
    static QCache<QString, ComposedScreen> cache(8 * 1024);
    if (ComposedScreen* kept = cache.object(key))
        return *kept;
    auto made =
        std::make_unique<ComposedScreen>(ComposedScreen{QImage(size, QImage::Format_ARGB32_Premultiplied), {}, {}});
    ComposedScreen* screen = made.get();
    // The screen's outline will take as much again.
    const int costInKiB = static_cast<int>(2 * made->image.sizeInBytes() / 1024) + 1;
    if (cache.insert(key, made.release(), costInKiB))
        return *screen;
    // Larger than the whole cache (the cache has dropped it): kept until the next one.
    static ComposedScreen oversized;
    oversized = {QImage(size, QImage::Format_ARGB32_Premultiplied), {}, {}};
    return oversized;
}

// Clears what lies outside `area`'s corners rounded by `radius`, one corner at a time.
// The outline's coverage is drawn once and laid over each corner as a plain picture:
// filling the outline's path every time would send its spans to Qt's thread pool.
void roundCorners(ComposedScreen& screen, const QTransform& toImage, const QRectF& area, double radius,
                  QPointF within) {
    if (radius <= 0)
        return;
    if (screen.outline.size() != screen.image.size() || screen.outlineWithin != within) {
        screen.outline = QImage(screen.image.size(), QImage::Format_ARGB32_Premultiplied);
        screen.outline.fill(Qt::transparent);
        QPainter shape(&screen.outline);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setTransform(toImage);
        shape.fillPath(roundedRect(area, radius), Qt::black);
        screen.outlineWithin = within;
    }
    QPainter painter(&screen.image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const QSizeF corner(radius + 1, radius + 1);
    for (const QPointF& at : {area.topLeft(), QPointF(area.right() - corner.width(), area.top()),
                              QPointF(area.left(), area.bottom() - corner.height()),
                              area.bottomRight() - QPointF(corner.width(), corner.height())}) {
        const QRect pixels = toImage.mapRect(QRectF(at, corner)).toRect() & screen.image.rect();
        painter.drawImage(pixels.topLeft(), screen.outline, pixels);
    }
}

}  // namespace

double DriftingScreen::easedPhase(double time, double k) {
    const double u = time / k;
    const double m = u - 2 * std::trunc(u / 2);
    const double x = std::clamp(m < 1 ? m : 2 - m, 0.0, 1.0);
    return (3 - 2 * x) * x * x;
}

std::vector<DriftingScreen::Blob> DriftingScreen::layout(QSizeF size) const {
    std::vector<Blob> placed;
    const std::size_t count = std::min(blobs.size(), kPaths.size());
    for (std::size_t index = 0; index < count; ++index) {
        const BlobPath& path = kPaths[index];
        const double s = easedPhase(time, path.k);
        const QPointF at((path.startX + s * path.travelX) * size.width(), (path.startY + s * path.travelY) * size.height());
        placed.push_back({QRectF(at, QSizeF(path.width * size.width(), path.height * size.height())), blobs[index],
                          path.opacity});
    }
    return placed;
}

std::vector<double> DriftingScreen::look(QSizeF size) const {
    std::vector<double> places;
    for (const Blob& blob : layout(size)) {
        places.push_back(onHalfPoints(blob.rect.x()));
        places.push_back(onHalfPoints(blob.rect.y()));
    }
    return places;
}

void DriftingScreen::paint(QPainter& painter, const QRectF& area, double cornerRadius) const {
    const double scale = devicePixelsPerPoint(painter);
    const QPointF corner = deviceAt(painter, area.topLeft());
    const QPoint origin = nearestDevicePixel(painter, area.topLeft());
    const QSize size(std::max(1, static_cast<int>(std::lround(area.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(area.height() * scale))));
    std::vector<double> wanted = look(area.size());
    // Where the screen lies within its pixels matters as much as where the blobs lie.
    wanted.push_back(std::round((corner.x() - origin.x()) * 16));
    wanted.push_back(std::round((corner.y() - origin.y()) * 16));

    QString key = QStringLiteral("%1x%2@%3:%4:%5:%6").arg(area.width()).arg(area.height()).arg(scale).arg(cornerRadius)
                      .arg(blur).arg(base.rgba());
    for (const QColor& colour : blobs)
        key += QStringLiteral(":%1").arg(colour.rgba());
    ComposedScreen* composed = &composedScreen(key, size);
    if (composed->look != wanted) {
        const QTransform toImage = painter.deviceTransform() * QTransform::fromTranslate(-origin.x(), -origin.y());
        composed->image.fill(Qt::transparent);
        {
            QPainter inner(&composed->image);
            inner.setRenderHint(QPainter::Antialiasing);
            inner.setTransform(toImage);
            const QString baseKey = QStringLiteral("drift-base:%1x%2:%3:%4")
                                        .arg(area.width()).arg(area.height()).arg(base.rgba()).arg(blur);
            paintBlurred(
                inner, area, blur, [&](QPainter& layer) { layer.fillRect(area, base); }, true, baseKey);
            for (const Blob& blob : layout(area.size())) {
                QColor colour = blob.colour;
                colour.setAlphaF(colour.alphaF() * blob.opacity);
                const QRectF place(area.topLeft() + QPointF(onHalfPoints(blob.rect.x()), onHalfPoints(blob.rect.y())),
                                   blob.rect.size());
                const QString blobKey = QStringLiteral("drift-blob:%1x%2:%3:%4")
                                            .arg(place.width()).arg(place.height()).arg(colour.rgba()).arg(blur);
                paintBlurred(
                    inner, place, blur,
                    [&](QPainter& layer) {
                        layer.setPen(Qt::NoPen);
                        layer.setBrush(colour);
                        layer.drawEllipse(place);
                    },
                    false, blobKey);
            }
        }
        const QPointF within(wanted[wanted.size() - 2], wanted.back());
        roundCorners(*composed, toImage, area, cornerRadius, within);
        composed->look = std::move(wanted);
    }
    drawOnDevicePixels(painter, origin, composed->image, composed->image.rect());
}

}  // namespace mirovan
