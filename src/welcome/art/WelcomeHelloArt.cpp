#include "welcome/art/WelcomeHelloArt.h"

#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>

#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/MirovanAppIcon.h"
#include "welcome/art/SoftLayers.h"
#include "welcome/art/WelcomeMotion.h"

namespace mirovan {
namespace {

constexpr QPointF kIconOrigin{297, 72};
constexpr double kIconSide = 150;
constexpr double kIconRadius = 34;
// How far inside the icon's outline its picture is opaque, in device pixels: past its
// antialiased edge, the picture's rounding to whole pixels and its smoothing when drawn
// between the scales it is made at.
constexpr double kIconOpaqueInset = 3;
constexpr double kTapPeriod = 3.6;
constexpr std::array<Keyframe, 5> kDotTrack{{{0, 1.0}, {0.04, 0.82}, {0.1, 1.06}, {0.16, 1.0}, {1, 1.0}}};
constexpr std::array<Keyframe, 3> kRingTrack{{{0, 0}, {0.06, 0.9}, {1, 0}}};

// The glow and the floor shadow change in steps of 1/32 of their pulse, about one level
// of colour each: between steps they are left as they are.
constexpr double kPulseSteps = 32;
const QPointF kGlowCentre(372, 142.6);
const QRectF kGlow(kGlowCentre - QPointF(180, 130), QSizeF(360, 260));
constexpr double kGlowBlur = 20;
const QPointF kFloorCentre(372, 245);
const QRectF kFloor(kFloorCentre - QPointF(60, 7), QSizeF(120, 14));
constexpr double kFloorBlur = 8;

// Everything that moves, at one time.
struct HelloPose {
    double breath;
    double bob;
    // The icon's rise, on half points.
    double rise;
    std::array<RingBand, 3> rings;
    double dotScale;

    explicit HelloPose(double t) {
        breath = std::round(smoothPulse(t, 7) * kPulseSteps) / kPulseSteps;
        const double exactBob = smoothPulse(t, 6);
        bob = std::round(exactBob * kPulseSteps) / kPulseSteps;
        rise = std::round(-6 * exactBob * 2) / 2;
        for (int ring = 0; ring < 3; ++ring) {
            const double p = loopPhase(t - 1.2 * ring, kTapPeriod);
            const double eased = 1 - std::pow(1 - p, 2.2);
            // A ring grows by half points and fades in steps of 1/64 (two levels of colour
            // at most), so a wide ring slowing down is not repainted on every frame.
            const double radius = std::round(22 * (0.6 + 6.4 * eased) * 2) / 2;
            rings[ring] = {radius, radius / 11, std::round(keyframeValue(kRingTrack, p) * 64) / 64};
        }
        dotScale = keyframeValue(kDotTrack, loopPhase(t, kTapPeriod));
    }
};

// `area` blurred by `radius` and scaled about `centre` by up to `scale`.
QRectF softBounds(const QRectF& area, double radius, QPointF centre, double scale) {
    const double margin = 1.5 * radius;
    const QRectF soft = area.adjusted(-margin, -margin, margin, margin);
    return QRectF(centre + (soft.topLeft() - centre) * scale, soft.size() * scale);
}

QRectF iconLayer() { return QRectF(kIconOrigin, QSizeF(kIconSide, kIconSide)).adjusted(-40, -40, 40, 80); }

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

// How far the icon group is moved up by `pose`'s rise, in points. The icon's picture
// lands on whole device pixels, so the rise is rounded to them and the rings and the dot
// stay on the icon.
double iconRise(const QPainter& painter, const HelloPose& pose) {
    const double pixels = devicePixelsPerPoint(painter);
    return std::round(pose.rise * pixels) / pixels;
}

void raiseIcon(QPainter& painter, const HelloPose& pose) { painter.translate(0, iconRise(painter, pose)); }

}  // namespace

QPointF WelcomeHelloArt::dotCentre() {
    return kIconOrigin + QPointF(kAppIconDotX, kAppIconDotY) * (kIconSide / kAppIconGrid);
}

MovingParts WelcomeHelloArt::backdropParts(double t) {
    const HelloPose pose(t);
    return {
        {pointsCovering(softBounds(kGlow, kGlowBlur, kGlowCentre, 1.12)), {pose.breath}},
        {pointsCovering(softBounds(kFloor, kFloorBlur, kFloorCentre, 1)), {pose.bob}},
    };
}

MovingParts WelcomeHelloArt::parts(double t) {
    const HelloPose pose(t);
    const QPointF dot = dotCentre() + QPointF(0, pose.rise);
    MovingParts parts = backdropParts(t);
    parts.push_back({pointsCovering(iconLayer().translated(0, pose.rise)), {pose.rise}});
    parts.push_back({pointsCovering(QRectF(dot - QPointF(12, 12), QSizeF(24, 24))), {pose.rise, pose.dotScale}});
    for (const RingBand& ring : pose.rings) {
        const QPointF reach(ring.outerRadius, ring.outerRadius);
        parts.push_back({pointsCovering(QRectF(dot - reach, dot + reach)), {pose.rise, ring.outerRadius, ring.opacity}});
    }
    return parts;
}

void WelcomeHelloArt::paint(QPainter& painter, const WelcomeTheme& theme, double t) {
    paintBackdrop(painter, t);
    paintIcon(painter, theme, t);
}

void WelcomeHelloArt::paintBackdrop(QPainter& painter, double t) {
    const HelloPose pose(t);
    scaledAbout(painter, kGlowCentre, 1 + 0.12 * pose.breath, 0.75 + 0.25 * pose.breath, [&] {
        paintBlurred(
            painter, kGlow, kGlowBlur,
            [&](QPainter& inner) {
                QRadialGradient fill(kGlowCentre, 150);
                fill.setColorAt(0, accentAt(0.42));
                fill.setColorAt(0.6, accentAt(0.1));
                fill.setColorAt(1, Qt::transparent);
                inner.setPen(Qt::NoPen);
                inner.setBrush(fill);
                inner.drawEllipse(kGlow);
            },
            false, QStringLiteral("hello-glow"));
    });

    scaledAbout(painter, kFloorCentre, 1 - 0.1 * pose.bob, 1 - 0.3 * pose.bob, [&] {
        paintBlurred(
            painter, kFloor, kFloorBlur,
            [&](QPainter& inner) {
                inner.setPen(Qt::NoPen);
                inner.setBrush(QColor(20, 10, 5, 71));
                inner.drawEllipse(kFloor);
            },
            false, QStringLiteral("hello-floor"));
    });
}

void WelcomeHelloArt::paintIcon(QPainter& painter, const WelcomeTheme& theme, double t) {
    rings(painter, t).paint(painter);
    paintIconOverRings(painter, theme, t);
}

RingPixels WelcomeHelloArt::rings(QPainter& painter, double t) {
    const HelloPose pose(t);
    painter.save();
    raiseIcon(painter, pose);
    RingPixels rings(painter, dotCentre(), pose.rings, accentAt(0.55));
    painter.restore();
    return rings;
}

RoundedPixels WelcomeHelloArt::iconCover(const QPainter& painter, double t) {
    const HelloPose pose(t);
    const QRectF icon(kIconOrigin + QPointF(0, iconRise(painter, pose)), QSizeF(kIconSide, kIconSide));
    const double inset = kIconOpaqueInset;
    return {painter.deviceTransform().mapRect(icon).adjusted(inset, inset, -inset, -inset),
            std::max(0.0, kIconRadius * devicePixelsPerPoint(painter) - inset)};
}

void WelcomeHelloArt::paintIconOverRings(QPainter& painter, const WelcomeTheme& theme, double t) {
    const HelloPose pose(t);
    painter.save();
    raiseIcon(painter, pose);
    const QPointF dot = dotCentre();
    const QRectF icon(kIconOrigin, QSizeF(kIconSide, kIconSide));
    paintCached(painter, iconLayer(), themed(QStringLiteral("hello-icon"), theme), [&](QPainter& layer) {
        const QPainterPath iconShape = roundedRect(icon, kIconRadius);
        paintSoftShadow(layer, iconShape, QColor(20, 10, 5, 71), 22, {0, 22});
        layer.save();
        layer.setClipPath(iconShape, Qt::IntersectClip);
        paintMirovanAppIcon(layer, icon);
        layer.restore();
        strokeInside(layer, icon, kIconRadius, theme.iconEdge, 0.5);
    });
    scaledAbout(painter, dot, pose.dotScale, 1, [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(WelcomeTheme::accent());
        painter.drawEllipse(dot, 11, 11);
    });
    painter.restore();
}

}  // namespace mirovan
