/*
 * Holds the newest background picture and, during a fade, a still copy of what showed before it.
 * follow has to be given each newly drawn picture first; progress and blended then answer for a
 * given time from that state.
 */
#include "media/scene/BackgroundFade.h"

#include <QPainter>

#include "model/stage/TimingCurve.h"

namespace mirovan {

BackgroundFade::Shown BackgroundFade::Shown::of(const Appearance& look, const BackgroundPictures& pictures) {
    return {look.backgroundKind, look.ambientBase, pictures.wallpaper.has_value(), pictures.customImage.has_value()};
}

void BackgroundFade::follow(const QImage& picture, const Shown& shown, double since, double now) {
    if (m_shown && *m_shown != shown && !m_picture.isNull()) {
        const bool pictureChanged =
            shown.hasWallpaper != m_shown->hasWallpaper || shown.hasCustomImage != m_shown->hasCustomImage;
        // A change in the middle of a fade fades from what showed then.
        m_from = blended(since);
        m_start = since;
        m_duration = pictureChanged ? pictureDuration : lookDuration;
    }
    // The old picture and fade times were still needed by blended above, so they are replaced only
    // after it.
    m_shown = shown;
    m_picture = picture;
    if (!isFading(now))
        m_from = {};
}

double BackgroundFade::progress(double now) const {
    if (m_from.isNull() || m_duration <= 0 || now >= m_start + m_duration)
        return 1;
    // Started at 10 s with 0.4 s to run, 10.1 s enters the curve at 0.25.
    return TimingCurve::easeInOut().progress((now - m_start) / m_duration);
}

QImage BackgroundFade::blended(double now) const {
    const double opacity = progress(now);
    if (m_from.isNull() || opacity >= 1 || m_picture.isNull())
        return m_picture;
    QImage out(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(m_picture.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter works in device-independent units: 2000 pixels at a ratio of 2 make an area 1000
    // wide.
    const QRectF area(QPointF(0, 0), QSizeF(m_picture.size()) / m_picture.devicePixelRatio());
    painter.drawImage(area, m_from);
    painter.setOpacity(opacity);
    painter.drawImage(area, m_picture);
    return out;
}

}  // namespace mirovan
