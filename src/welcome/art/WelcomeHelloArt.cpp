#include "welcome/art/WelcomeHelloArt.h"

#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>

#include "welcome/WelcomeTheme.h"
#include "welcome/art/ConcentricRings.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/MirovanAppIcon.h"
#include "welcome/art/SoftLayers.h"
#include "welcome/art/WelcomeMotion.h"

namespace mirovan {
namespace {

constexpr QPointF kIconOrigin{297, 72};
constexpr double kIconSide = 150;
constexpr double kTapPeriod = 3.6;
constexpr std::array<Keyframe, 5> kDotTrack{{{0, 1.0}, {0.04, 0.82}, {0.1, 1.06}, {0.16, 1.0}, {1, 1.0}}};
constexpr std::array<Keyframe, 3> kRingTrack{{{0, 0}, {0.06, 0.9}, {1, 0}}};

QColor accentAt(double opacity) {
    QColor colour = WelcomeTheme::accent();
    colour.setAlphaF(opacity);
    return colour;
}

// Draws `draw` scaled by `scale` about `centre` at `opacity`.
template <typename Draw>
void scaledAbout(QPainter& painter, QPointF centre, double scale, double opacity, Draw draw) {
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    draw();
    painter.restore();
}

}  // namespace

QPointF WelcomeHelloArt::dotCentre() {
    return kIconOrigin + QPointF(kAppIconDotX, kAppIconDotY) * (kIconSide / kAppIconGrid);
}

void WelcomeHelloArt::paint(QPainter& painter, const WelcomeTheme& theme, double t) {
    const double breath = smoothPulse(t, 7);
    const double bob = smoothPulse(t, 6);
    const double tapPhase = loopPhase(t, kTapPeriod);

    const QPointF glowCentre(372, 142.6);
    const QRectF glow(glowCentre - QPointF(180, 130), QSizeF(360, 260));
    scaledAbout(painter, glowCentre, 1 + 0.12 * breath, 0.75 + 0.25 * breath, [&] {
        paintBlurred(
            painter, glow, 20,
            [&](QPainter& inner) {
                QRadialGradient fill(glowCentre, 150);
                fill.setColorAt(0, accentAt(0.42));
                fill.setColorAt(0.6, accentAt(0.1));
                fill.setColorAt(1, Qt::transparent);
                inner.setPen(Qt::NoPen);
                inner.setBrush(fill);
                inner.drawEllipse(glow);
            },
            false, QStringLiteral("hello-glow"));
    });

    const QPointF floorCentre(372, 245);
    const QRectF floor(floorCentre - QPointF(60, 7), QSizeF(120, 14));
    scaledAbout(painter, floorCentre, 1 - 0.1 * bob, 1 - 0.3 * bob, [&] {
        paintBlurred(
            painter, floor, 8,
            [&](QPainter& inner) {
                inner.setPen(Qt::NoPen);
                inner.setBrush(QColor(20, 10, 5, 71));
                inner.drawEllipse(floor);
            },
            false, QStringLiteral("hello-floor"));
    });

    painter.save();
    // The icon's picture lands on whole device pixels, so the rise is rounded to them and
    // the rings and the dot stay on the icon.
    const double pixels = devicePixelsPerPoint(painter);
    painter.translate(0, std::round(-6 * bob * pixels) / pixels);
    const QPointF dot = dotCentre();
    std::array<RingBand, 3> rings{};
    for (int ring = 0; ring < 3; ++ring) {
        const double p = loopPhase(t - 1.2 * ring, kTapPeriod);
        const double eased = 1 - std::pow(1 - p, 2.2);
        const double scale = 0.6 + 6.4 * eased;
        rings[ring] = {22 * scale, 2 * scale, keyframeValue(kRingTrack, p)};
    }
    paintConcentricRings(painter, dot, rings, accentAt(0.55));
    const QRectF icon(kIconOrigin, QSizeF(kIconSide, kIconSide));
    paintCached(painter, icon.adjusted(-40, -40, 40, 80), themed(QStringLiteral("hello-icon"), theme), [&](QPainter& layer) {
        const QPainterPath iconShape = roundedRect(icon, 34);
        paintSoftShadow(layer, iconShape, QColor(20, 10, 5, 71), 22, {0, 22});
        layer.save();
        layer.setClipPath(iconShape, Qt::IntersectClip);
        paintMirovanAppIcon(layer, icon);
        layer.restore();
        strokeInside(layer, icon, 34, theme.iconEdge, 0.5);
    });
    scaledAbout(painter, dot, keyframeValue(kDotTrack, tapPhase), 1, [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(WelcomeTheme::accent());
        painter.drawEllipse(dot, 11, 11);
    });
    painter.restore();
}

}  // namespace mirovan
