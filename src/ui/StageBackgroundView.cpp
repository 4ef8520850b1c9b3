#include "ui/StageBackgroundView.h"

#include <cmath>

#include <QPainter>
#include <QVariantAnimation>

#include "media/scene/BackgroundPictureSource.h"
#include "media/scene/paint/BackgroundPainter.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

StageBackgroundView::StageBackgroundView(BackgroundPictureSource* pictures, QWidget* parent)
    : QWidget(parent), m_pictures(pictures) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fadeAnimation = new QVariantAnimation(this);
    m_fadeAnimation->setStartValue(0.0);
    m_fadeAnimation->setEndValue(1.0);
    m_fadeAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fade = value.toDouble();
        update();
    });
    connect(m_fadeAnimation, &QVariantAnimation::finished, this, [this] { m_fadingFrom = {}; });
}

void StageBackgroundView::setLook(const Appearance& look) {
    if (look == m_look)
        return;
    m_look = look;
    update();
}

QImage StageBackgroundView::render(const BackgroundPictures& pictures, const QSize& pixels, double scale) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        paintStageBackground(painter, QRectF(0, 0, pixels.width() / scale, pixels.height() / scale), m_look, pictures);
    }
    // The renderers blur the wallpaper and the look's picture alike, by the same measure.
    const bool blurs = m_look.backgroundKind == BackgroundKind::wallpaper || m_look.backgroundKind == BackgroundKind::image;
    if (blurs && m_look.wallpaperBlur > 0)
        gaussianBlur(image, 0.95 * m_look.wallpaperBlur * scale);
    return image;
}

void StageBackgroundView::paintEvent(QPaintEvent*) {
    const double scale = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty())
        return;
    const BackgroundPictures pictures = m_pictures ? m_pictures->pictures(m_look) : BackgroundPictures{};
    const auto key = [](const std::optional<QImage>& image) { return image ? image->cacheKey() : 0; };
    const Drawn drawn{m_look, pixels, key(pictures.wallpaper), key(pictures.customImage)};
    if (drawn != m_drawn || m_picture.isNull())
        redraw(pictures, drawn, scale);

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (!m_fadingFrom.isNull()) {
        painter.drawImage(area, m_fadingFrom);
        painter.setOpacity(m_fade);
    }
    painter.drawImage(area, m_picture);
}

void StageBackgroundView::redraw(const BackgroundPictures& pictures, const Drawn& drawn, double scale) {
    const Shown shown{m_look.backgroundKind, m_look.ambientBase, pictures.wallpaper.has_value(),
                      pictures.customImage.has_value()};
    // A new kind, a new ambient base or a picture coming or going fades in over the old.
    if (!m_picture.isNull() && shown != m_shown) {
        const bool picturesChanged =
            shown.hasWallpaper != m_shown.hasWallpaper || shown.hasCustomImage != m_shown.hasCustomImage;
        m_fadingFrom = m_picture;
        m_fade = 0;
        m_fadeAnimation->stop();
        m_fadeAnimation->setDuration(picturesChanged && shown.kind == m_shown.kind ? 450 : 400);
        m_fadeAnimation->start();
    }
    m_shown = shown;
    m_drawn = drawn;
    m_picture = render(pictures, drawn.pixels, scale);
}

}  // namespace mirovan
