/*
 * Caches a rendered background and blends changes of it over time. paintEvent() does the work: it
 * fetches the pictures, renders again only when the look, the pixel size or a picture has changed,
 * hands the result to the fade and draws the blend. The timer merely asks for more paints while a
 * fade runs.
 */
#include "ui/StageBackgroundView.h"

#include <cmath>

#include <QPainter>

#include "media/scene/BackgroundPictureSource.h"
#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/StageBackgroundContent.h"

namespace mirovan {

StageBackgroundView::StageBackgroundView(BackgroundPictureSource* pictures, QWidget* parent)
    : QWidget(parent), m_pictures(pictures) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clock.start();
    m_fadeTick.setInterval(16);
    connect(&m_fadeTick, &QTimer::timeout, this, [this] { update(); });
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
        StageBackgroundContent(m_look, pictures)
            .paint(painter, QRectF(0, 0, pixels.width() / scale, pixels.height() / scale));
    }
    // The renderers blur the wallpaper and the look's picture alike, by the same measure.
    const bool blurs = m_look.backgroundKind == BackgroundKind::wallpaper || m_look.backgroundKind == BackgroundKind::image;
    // The blur measure is in points, so it is multiplied by the scale: 10 at scale 2 blurs by 19
    // pixels.
    if (blurs && m_look.wallpaperBlur > 0)
        gaussianBlur(image, 0.95 * m_look.wallpaperBlur * scale);
    return image;
}

void StageBackgroundView::paintEvent(QPaintEvent*) {
    const double scale = devicePixelRatioF();
    // Rounded up so that a fractional scale leaves no uncovered edge: 101 points at 1.5 give 152
    // pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty())
        return;
    const BackgroundPictures pictures = m_pictures ? m_pictures->pictures(m_look) : BackgroundPictures{};
    // QImage's cache key changes when its contents do, so comparing numbers replaces comparing
    // pixels; 0 stands for no picture.
    const auto key = [](const std::optional<QImage>& image) { return image ? image->cacheKey() : 0; };
    const Drawn drawn{m_look, pixels, key(pictures.wallpaper), key(pictures.customImage)};
    if (drawn != m_drawn || m_picture.isNull()) {
        m_drawn = drawn;
        m_picture = render(pictures, drawn.pixels, scale);
        m_fade.follow(m_picture, BackgroundFade::Shown::of(m_look, pictures), now(), now());
    }
    // Each paint starts or stops the timer itself, so ticking ends with the fade.
    const bool fading = m_fade.isFading(now());
    if (fading && !m_fadeTick.isActive())
        m_fadeTick.start();
    else if (!fading)
        m_fadeTick.stop();

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_fade.blended(now()));
}

}  // namespace mirovan
