/*
 * Fills the stage by the look's background kind with a picture, a flat colour or a mesh gradient.
 * paint() picks the branch and sends both picture kinds through imageLayer(), which lays a base
 * before it looks at the picture itself. The look is held by reference, so it must outlive this
 * object.
 */
#include "media/scene/paint/StageBackgroundContent.h"

#include <algorithm>

#include "media/scene/paint/GradientPainter.h"
#include "model/look/MotionPreset.h"

namespace mirovan {

namespace {

// The window background a loading or shown picture sits on.
const QColor kWindowBackground = QColor::fromRgbF(0.118f, 0.118f, 0.118f);

QColor toQColor(const RGBAColor& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

}  // namespace

void StageBackgroundContent::imageLayer(QPainter& painter, const QRectF& area, const std::optional<QImage>& image,
                                        bool loading) {
    if (image || loading)
        painter.fillRect(area, kWindowBackground);
    else
        paintMeshGradient(painter, area, GradientPreset::preset(0));
    // A picture that is present but null keeps the plain window background, not the gradient, and
    // must stop here because its zero sides would be divisors below.
    if (!image || image->isNull())
        return;
    // The larger ratio covers both sides: a 1000 × 500 picture over an 800 × 600 area takes
    // max(0.8, 1.2) = 1.2, is drawn 1200 × 600 and loses 200 at the left and right.
    const double scale = std::max(area.width() / image->width(), area.height() / image->height());
    const QSizeF size(image->width() * scale, image->height() * scale);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.save();
    // The target may overhang the area on one axis; without the clip it would paint over whatever
    // lies beside it.
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, *image);
    painter.restore();
}

void StageBackgroundContent::paint(QPainter& painter, const QRectF& area) const {
    const Appearance& look = appearance;
    switch (look.backgroundKind) {
    case BackgroundKind::wallpaper: imageLayer(painter, area, wallpaperImage, isWallpaperLoading); return;
    case BackgroundKind::image: imageLayer(painter, area, customImage, false); return;
    case BackgroundKind::color: painter.fillRect(area, toQColor(look.color)); return;
    case BackgroundKind::ambient: painter.fillRect(area, toQColor(look.ambientBase)); return;
    case BackgroundKind::motion:
        // The moving picture arrives as an overlay; underneath lies the preset's base.
        painter.fillRect(area, toQColor(MotionPreset::preset(look.motionIndex).base));
        return;
    case BackgroundKind::gradient: paintMeshGradient(painter, area, GradientPreset::preset(look.gradientIndex)); return;
    }
}

}  // namespace mirovan
