#include "media/scene/paint/WebcamBubblePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include <QPainterPath>

#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/WebcamChrome.h"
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

// `mask` in `colour`: the picture filled with the colour with the mask as its alpha
// channel. Qt sets an alpha channel through blending that it spreads over other
// threads, so each of the 256 coverages is tinted once that way and looked up.
QImage tinted(const QImage& mask, const QColor& colour) {
    QImage ramp(256, 1, QImage::Format_Alpha8);
    for (int a = 0; a < 256; ++a)
        ramp.scanLine(0)[a] = uchar(a);
    QImage shades(256, 1, QImage::Format_ARGB32_Premultiplied);
    shades.fill(colour);
    shades.setAlphaChannel(ramp);
    const auto* shade = reinterpret_cast<const QRgb*>(shades.constScanLine(0));
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = shade[in[x]];
    }
    return tinted;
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
                painter.drawImage(rect.topLeft(), tinted(*mask, colour));
                return;
            }
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(rect, radius, radius);
    }
};

// The bubble's geometry on its layer: all that its shadows, border and cut-out follow
// from. Compared exactly, since a shift too small to see can still change a pixel.
struct LayerGeometry {
    QSize area;
    std::array<double, 4> local{};
    double roundness = 0;
    std::array<double, 2> centre{};  // on the output, which places the adaptive corners
    WebcamShape shape = WebcamShape::circle;
    bool border = false;
    bool shadows = false;
    WebcamShadows strength;

    friend bool operator==(const LayerGeometry&, const LayerGeometry&) = default;
};

// Pictures kept between paints of one bubble: its shadows and border, its cut-out, and
// scratch for the picture and the layer, so that a steady bubble only draws its video
// anew and allocates nothing.
struct BubbleLayers {
    std::optional<LayerGeometry> geometry;  // what `backdrop` and `cut` show, when they may be reused
    QImage backdrop;  // shadows; clear without them, unused when there is no border either
    QImage ring;  // the border: the outline stroked along its edge, half of it over the picture
    QImage cut;  // opaque white inside the shape
    QImage video;
    QImage layer;
};

// A few bubbles' layers per thread, most recently used first: the export draws on
// worker threads, and the stage and the floating camera may both show one.
BubbleLayers& layersFor(const LayerGeometry& geometry) {
    thread_local std::array<BubbleLayers, 2> cache;
    auto found = std::find_if(cache.begin(), cache.end(), [&](const BubbleLayers& layers) {
        return layers.geometry == geometry;
    });
    if (found == cache.end()) {
        found = cache.end() - 1;
        found->geometry.reset();
    }
    std::rotate(cache.begin(), found, found + 1);
    return cache.front();
}

// `image` made a clear picture of `size`, reusing its memory when the size is unchanged.
void clearPicture(QImage& image, QSize size) {
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
}

// `pixel` (premultiplied) times `alpha` / 255, rounded as the painter's own blending does.
QRgb multiplied(QRgb pixel, uint alpha) {
    quint64 t = ((quint64(pixel) | (quint64(pixel) << 24)) & 0x00ff00ff00ff00ffULL) * alpha;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t) | QRgb(t >> 24);
}

// `cut` (opaque white inside the shape) in `colour`: what covering it with a picture of
// that colour alone and cutting it to the shape gives, without a picture to scale.
void fillCut(QImage& video, const QImage& cut, const QColor& colour) {
    if (video.size() != cut.size())
        video = QImage(cut.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb fill = colour.rgba64().premultiplied().toArgb32();
    const int width = cut.width();
    for (int y = 0; y < cut.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(cut.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(video.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint alpha = qAlpha(in[x]);
            out[x] = alpha == 255 ? fill : alpha == 0 ? 0 : multiplied(fill, alpha);
        }
    }
}

// The bubble with all its layers; `fillVideo` draws what fills the shape onto the
// video layer, given the layer, the bubble's rectangle on it and the shape's cut-out.
template <typename FillVideo>
void paintBubble(QPainter& painter, const WebcamPose& pose, const WebcamBubble& style, QSize output, double time,
                 WebcamShadows strength, const FillVideo& fillVideo) {
    const QRectF bubble(pose.rect.minX() * output.width(), pose.rect.minY() * output.height(),
                        pose.rect.width() * output.width(), pose.rect.height() * output.height());
    if (bubble.width() <= 2 || bubble.height() <= 2 || pose.opacity <= 0.001)
        return;
    const double m = std::min(bubble.width(), bubble.height());
    const BubbleShape shape{style, pose, isPathShape(style.shape) && pose.roundness >= 0.499, time};
    const double radius = std::min(0.5 * m, pose.roundness * m);
    const double t = shapeStrength(style.shape, pose.roundness);
    const bool border = style.hasBorder && t > 0.01;
    const bool shadows = style.hasShadow && t > 0.01;
    const double borderWidth = std::max(1.5, 0.018 * m);
    // Where the shadows fall is the live chrome's; how dark they are is the caller's.
    const WebcamSoftShadow soft{true, m};
    const double wideBlur = soft.second().blurRadius;
    const double wideDrop = soft.second().offsetY;

    // Everything is drawn into a layer around the bubble, then faded as a whole.
    // Room for the shadows' spread, or for the border alone: a layer no larger than what
    // it holds, since every paint of it costs its whole area.
    const double pad = std::ceil(std::max(shadows ? 3 * wideBlur + wideDrop : 0.0, borderWidth) + 2);
    const QRect area = bubble.adjusted(-pad, -pad, pad, pad).toAlignedRect();
    const QRectF local = bubble.translated(-area.topLeft());
    const LayerGeometry geometry{area.size(),
                                 {local.x(), local.y(), local.width(), local.height()},
                                 pose.roundness,
                                 {pose.rect.midX(), pose.rect.midY()},
                                 style.shape,
                                 border,
                                 shadows,
                                 strength};
    BubbleLayers& layers = layersFor(geometry);
    // The moving bubble's outline changes with time.
    const bool reusable = !(shape.usesPath && style.shape == WebcamShape::bubble);
    // The border's outer half, which lies outside the picture and casts the shadow too.
    const double outerBorder = border ? borderWidth / 2 : 0.0;
    const QRectF outline = local.adjusted(-outerBorder, -outerBorder, outerBorder, outerBorder);
    const bool backdrop = shadows || border;

    if (!layers.geometry) {
        if (backdrop) {
            clearPicture(layers.backdrop, area.size());
            QPainter p(&layers.backdrop);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            if (shadows) {
                struct Shadow {
                    double alpha, blur, drop;
                };
                for (const Shadow& s : {Shadow{strength.wide * t, wideBlur, wideDrop},
                                        Shadow{strength.tight * t, soft.first().blurRadius, soft.first().offsetY}}) {
                    QImage shadow(area.size(), QImage::Format_ARGB32_Premultiplied);
                    shadow.fill(Qt::transparent);
                    QPainter sp(&shadow);
                    sp.setRenderHint(QPainter::Antialiasing);
                    shape.fill(sp, outline, QColor::fromRgbF(0, 0, 0, float(s.alpha)), radius + outerBorder);
                    sp.end();
                    gaussianBlur(shadow, s.blur);
                    p.drawImage(QPointF(0, s.drop), shadow);
                }
            }
        }
        if (border) {
            // A stroke centred on the outline: the shape grown by half the width, less the
            // shape shrunk by half of it.
            clearPicture(layers.ring, area.size());
            QPainter rp(&layers.ring);
            rp.setRenderHint(QPainter::Antialiasing);
            shape.fill(rp, outline, QColor::fromRgbF(1, 1, 1, float(0.92 * t)), radius + outerBorder);
            rp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            const QRectF inner = local.adjusted(outerBorder, outerBorder, -outerBorder, -outerBorder);
            shape.fill(rp, inner, Qt::white, std::max(0.0, radius - outerBorder));
        }
        clearPicture(layers.cut, area.size());
        QPainter cp(&layers.cut);
        cp.setRenderHint(QPainter::Antialiasing);
        shape.fill(cp, local, Qt::white, radius);
        cp.end();
        if (reusable)
            layers.geometry = geometry;
    }

    fillVideo(layers.video, local, layers.cut);
    // Over nothing, the picture is the layer itself.
    const QImage* layer = &layers.video;
    if (backdrop) {
        if (layers.layer.size() != area.size())
            layers.layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        std::memcpy(layers.layer.bits(), layers.backdrop.constBits(), std::size_t(layers.backdrop.sizeInBytes()));
        QPainter p(&layers.layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(0, 0, layers.video);
        if (border)
            p.drawImage(0, 0, layers.ring);
        layer = &layers.layer;
    }

    painter.save();
    // Within whatever opacity the caller draws at (the stage fades a bubble coming in).
    painter.setOpacity(painter.opacity() * std::min(1.0, pose.opacity));
    painter.drawImage(area.topLeft(), *layer);
    painter.restore();
}

}  // namespace

void paintWebcamBubble(QPainter& painter, const QImage& webcam, const WebcamPose& pose, const WebcamBubble& style,
                       QSize output, double time, WebcamShadows shadows) {
    if (webcam.isNull())
        return;
    paintBubble(painter, pose, style, output, time, shadows, [&](QImage& video, const QRectF& local, const QImage& cut) {
        // The webcam picture covers the bubble, centred, cut to the shape.
        clearPicture(video, cut.size());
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
        vp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        vp.drawImage(0, 0, cut);
    });
}

void paintWebcamBubble(QPainter& painter, const QColor& colour, const WebcamPose& pose, const WebcamBubble& style,
                       QSize output, double time, WebcamShadows shadows) {
    paintBubble(painter, pose, style, output, time, shadows,
                [&](QImage& video, const QRectF&, const QImage& cut) { fillCut(video, cut, colour); });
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
