#include "media/scene/paint/WebcamBubblePainter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QPainterPath>

#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/WebcamShapeMasks.h"

namespace mirovan {

namespace {

bool isPathShape(WebcamShape shape) {
    switch (shape) {
    case WebcamShape::circle:
    case WebcamShape::rounded:
    case WebcamShape::landscape:
    case WebcamShape::pill: return false;
    default: return true;
    }
}

// How strongly border and shadows show: 1 at the shape's own roundness, falling to 0 as
// the bubble opens into the full frame.
double shapeStrength(WebcamShape shape, double roundness) {
    double t = 2 * roundness;
    if (shape == WebcamShape::rounded)
        t = roundness / 0.22;
    else if (shape == WebcamShape::landscape)
        t = roundness / 0.12;
    return std::min(t, 1.0);
}

struct BubbleShape {
    const WebcamBubble& style;
    const WebcamPose& pose;
    bool usesPath = false;
    double time = 0;

    // The shape over `rect` (layer pixels, whose origin lies at `origin` of the output)
    // filled with `colour`; a rounded rectangle of `radius` unless a drawn mask applies.
    void fill(QPainter& painter, const QRectF& rect, const QColor& colour, double radius) const {
        if (usesPath) {
            if (auto mask = WebcamShapeMasks::shared().mask(style.shape, rect.width(), rect.height(), pose.rect.midX(),
                                                            pose.rect.midY(), time)) {
                QImage tinted(mask->size(), QImage::Format_ARGB32_Premultiplied);
                tinted.fill(colour);
                tinted.setAlphaChannel(*mask);
                painter.drawImage(rect.topLeft(), tinted);
                return;
            }
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(rect, radius, radius);
    }
};

}  // namespace

void paintWebcamBubble(QPainter& painter, const QImage& webcam, const WebcamPose& pose, const WebcamBubble& style,
                       QSize output, double time) {
    const QRectF bubble(pose.rect.minX() * output.width(), pose.rect.minY() * output.height(),
                        pose.rect.width() * output.width(), pose.rect.height() * output.height());
    if (bubble.width() <= 2 || bubble.height() <= 2 || pose.opacity <= 0.001 || webcam.isNull())
        return;
    const double m = std::min(bubble.width(), bubble.height());
    const BubbleShape shape{style, pose, isPathShape(style.shape) && pose.roundness >= 0.499, time};
    const double radius = std::min(0.5 * m, pose.roundness * m);
    const double t = shapeStrength(style.shape, pose.roundness);
    const bool border = style.hasBorder && t > 0.01;
    const bool shadows = style.hasShadow && t > 0.01;
    const double borderWidth = std::max(1.5, 0.018 * m);
    const double wideBlur = 0.09 * m;
    const double wideDrop = 0.05 * m;

    // Everything is drawn into a layer around the bubble, then faded as a whole.
    const double pad = std::ceil(std::max(3 * wideBlur + wideDrop, borderWidth) + 2);
    const QRect area = bubble.adjusted(-pad, -pad, pad, pad).toAlignedRect();
    const QRectF local = bubble.translated(-area.topLeft());
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    if (shadows) {
        struct Shadow {
            double alpha, blur, drop;
        };
        for (const Shadow& s : {Shadow{0.24 * t, wideBlur, wideDrop},
                                Shadow{0.16 * t, std::max(1.0, 0.012 * m), std::max(0.5, 0.006 * m)}}) {
            QImage shadow(area.size(), QImage::Format_ARGB32_Premultiplied);
            shadow.fill(Qt::transparent);
            QPainter sp(&shadow);
            sp.setRenderHint(QPainter::Antialiasing);
            shape.fill(sp, local, QColor::fromRgbF(0, 0, 0, float(s.alpha)), radius);
            sp.end();
            gaussianBlur(shadow, s.blur);
            p.drawImage(QPointF(0, s.drop), shadow);
        }
    }
    if (border) {
        const QRectF ring = local.adjusted(-borderWidth, -borderWidth, borderWidth, borderWidth);
        const double ringRadius = std::min(
            0.5 * std::min(ring.width(), ring.height()),
            pose.roundness * std::min(ring.width() - 2 * borderWidth, ring.height() - 2 * borderWidth) + borderWidth);
        shape.fill(p, ring, QColor::fromRgbF(1, 1, 1, float(0.92 * t)), ringRadius);
    }
    // The webcam picture covers the bubble, centred, cut to the shape.
    QImage video(area.size(), QImage::Format_ARGB32_Premultiplied);
    video.fill(Qt::transparent);
    {
        QPainter vp(&video);
        vp.setRenderHint(QPainter::SmoothPixmapTransform);
        vp.setRenderHint(QPainter::Antialiasing);
        const double f = std::max(local.width() / webcam.width(), local.height() / webcam.height());
        vp.setClipRect(local);
        vp.translate(local.center());
        vp.scale(style.mirrors ? -f : f, f);
        vp.drawImage(QPointF(-webcam.width() / 2.0, -webcam.height() / 2.0), webcam);
        vp.resetTransform();
        vp.setClipping(false);
        QImage cut(area.size(), QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::transparent);
        QPainter cp(&cut);
        cp.setRenderHint(QPainter::Antialiasing);
        shape.fill(cp, local, Qt::white, radius);
        cp.end();
        vp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        vp.drawImage(0, 0, cut);
    }
    p.drawImage(0, 0, video);
    p.end();

    painter.save();
    painter.setOpacity(std::min(1.0, pose.opacity));
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

void fillWebcamBubbleShape(QPainter& painter, const WebcamPose& pose, const WebcamBubble& style, QSize output,
                           double time, const QColor& colour) {
    const QRectF bubble(pose.rect.minX() * output.width(), pose.rect.minY() * output.height(),
                        pose.rect.width() * output.width(), pose.rect.height() * output.height());
    if (bubble.width() <= 2 || bubble.height() <= 2 || pose.opacity <= 0.001)
        return;
    const double m = std::min(bubble.width(), bubble.height());
    const BubbleShape shape{style, pose, isPathShape(style.shape) && pose.roundness >= 0.499, time};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    shape.fill(painter, bubble, colour, std::min(0.5 * m, pose.roundness * m));
    painter.restore();
}

}  // namespace mirovan
