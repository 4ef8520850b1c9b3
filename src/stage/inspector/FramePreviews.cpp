/*
 * Paints the thumbnail phones for frame choices, with a plain gradient as the screen. The generic
 * phone draws its bezel first and the gradient on top, while a skin lays the gradient first and
 * its picture over it. Nothing is kept between calls: the caller hands in the picture and mask,
 * and both can be absent.
 */
#include "stage/inspector/FramePreviews.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainterPath>

#include "media/scene/paint/ResolvedFrame.h"
#include "media/scene/paint/PhoneFramePainter.h"

namespace mirovan {

void FramePreviews::paintScreen(QPainter& painter, const QRectF& area) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.36f, 0.40f, 0.78f));
    gradient.setColorAt(1, QColor::fromRgbF(0.13f, 0.12f, 0.30f));
    painter.fillRect(area, gradient);
}

void FramePreviews::paintGeneric(QPainter& painter, const QRectF& area, const GenericFrameStyle& style,
                                 double screenAspect) {
    // The height is fixed and the width follows the aspect: 0.5 gives 39.9 by 79.8 points, which
    // leaves 4.2 of the 84 points for the bezel.
    const QSizeF screenSize(screenAspect * kGenericScreenHeight, kGenericScreenHeight);
    QRectF screen(QPointF(), screenSize);
    screen.moveCenter(area.center());
    paintPhoneFrame(painter, ResolvedFrame{ResolvedFrame::Generic{style, std::nullopt}}, screen, false, Qt::black);
    // The gradient would cover the bezel's inner corners if it were filled square, so it is
    // clipped with the radius for this style and screen size.
    const BezelGeometry geometry = BezelGeometry::of(style, std::nullopt, screen.width(), screen.height());
    QPainterPath shape;
    shape.addRoundedRect(screen, geometry.screenRadius, geometry.screenRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape, Qt::IntersectClip);
    paintScreen(painter, screen);
    painter.restore();
}

void FramePreviews::paintSkin(QPainter& painter, const QRectF& area, const DeviceSkin& skin,
                              const std::optional<SkinPicture>& back, const std::optional<QImage>& screenMask) {
    // Both values are divisors further down. Leaving before save() keeps save and restore paired.
    if (skin.canvasSize.height <= 0 || skin.screenRect.size.width <= 0)
        return;
    // One scale serves the canvas, screen and picture: a canvas of 1080 by 2400 gives 0.035 and a
    // preview 37.8 points wide.
    const double s = kHeight / skin.canvasSize.height;
    QRectF preview(0, 0, skin.canvasSize.width * s, kHeight);
    preview.moveCenter(area.center());
    const Rect& screenRect = skin.screenRect;
    const QRectF r(preview.left() + screenRect.origin.x * s, preview.top() + screenRect.origin.y * s,
                   screenRect.size.width * s, screenRect.size.height * s);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (screenMask && !screenMask->isNull()) {
        // The screen drawn apart at the device's pixels, then cut by the mask's alpha.
        const qreal ratio = painter.device()->devicePixelRatioF();
        // At ratio 2 a screen of 38 by 80 points gets 76 by 160 pixels. At least one pixel each
        // way keeps the image from being null, which could not be painted on.
        QImage screen((r.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(ratio);
        screen.fill(Qt::transparent);
        QPainter cut(&screen);
        cut.setRenderHint(QPainter::SmoothPixmapTransform);
        paintScreen(cut, QRectF(QPointF(), r.size()));
        // DestinationIn keeps the gradient only as far as the mask is opaque. On the tile's own
        // painter it would also erase what is already drawn there, hence the separate image.
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(QRectF(QPointF(), r.size()), *screenMask);
        cut.end();
        painter.drawImage(r, screen);
    } else {
        // A known radius is scaled like the screen: 100 on a width of 1000 drawn 35 wide gives
        // 3.5. Otherwise a screen of 36 by 80 takes 0.14 of 36, about 5; the limit of the long
        // side over 2.2 keeps a square 80 by 80 screen near 5.1 rather than 11.2.
        const double radius = skin.cornerRadius
                                  ? *skin.cornerRadius * r.width() / screenRect.size.width
                                  : 0.14 * std::min(std::min(r.width(), r.height()), std::max(r.width(), r.height()) / 2.2);
        QPainterPath shape;
        shape.addRoundedRect(r, radius + 1, radius + 1);
        painter.setClipPath(shape, Qt::IntersectClip);
        paintScreen(painter, r);
        // The picture reaches beyond the screen, so the clip has to be off before it is drawn.
        painter.setClipping(false);
    }
    if (back && !back->image.isNull()) {
        QRectF picture(0, 0, back->pointSize.width() * s, back->pointSize.height() * s);
        picture.moveCenter(preview.center());
        painter.drawImage(picture, back->image);
    }
    painter.restore();
}

}  // namespace mirovan
