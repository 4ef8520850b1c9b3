/*
 * Paints a phone around a screen rectangle, working outwards from that rectangle: callers fix the
 * screen, and the body's size and position are derived from it. paintPhoneFrame sends the resolved
 * frame to one of two painters. paintBezel stacks filled shapes from the outside in, with measures
 * from BezelGeometry::of, and ends with the camera. paintSkin draws stored pictures instead,
 * cutting the screen colour with masks in an offscreen image before laying it between two passes
 * of the device picture. The helpers share the painter's pen and brush, so the order of calls
 * matters.
 */
#include "media/scene/paint/PhoneFramePainter.h"

#include "model/phone/ScreenRotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "media/scene/paint/StageTransform.h"

namespace mirovan {

namespace {

// The four greys in v belong to the four gradient stops in paintBezel, while g and b scale them
// into green and blue. Sand's first grey 0.86 becomes red 0.86, green 0.80, blue 0.71. glassEdge
// scales the opacity of the thin white line around the glass.
struct FinishColours {
    std::array<double, 4> v;
    double g;
    double b;
    double glassEdge;
};

FinishColours finishColours(FrameFinish finish) {
    switch (finish) {
    case FrameFinish::graphite: return {{0.34, 0.13, 0.09, 0.24}, 1.0, 1.0, 1.0};
    case FrameFinish::silver: return {{0.92, 0.66, 0.58, 0.82}, 1.0, 1.02, 0.9};
    case FrameFinish::black: return {{0.16, 0.05, 0.03, 0.10}, 1.0, 1.0, 0.22};
    case FrameFinish::sand: return {{0.86, 0.68, 0.58, 0.78}, 0.93, 0.82, 0.8};
    }
    // Reached for a value outside the enumerators; the call ends there because graphite has its
    // own case.
    return finishColours(FrameFinish::graphite);
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    // A corner larger than half the shorter side would not fit, so callers may pass a radius that
    // is too large and get a pill.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

void strokeInside(QPainter& painter, const QRectF& rect, double radius, double lineWidth, const QBrush& brush) {
    const double half = lineWidth / 2;
    painter.setPen(QPen(brush, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
    painter.setPen(Qt::NoPen);
}

void paintPunchHole(QPainter& painter, const QRectF& rect) {
    const double m = std::min(rect.width(), rect.height());
    painter.setBrush(Qt::black);
    painter.drawPath(roundedRect(rect, m / 2));
    const double lens = 0.44 * m;
    const QRectF lensRect(rect.center().x() - lens / 2, rect.center().y() - lens / 2, lens, lens);
    // The gradient's centre lies up and left of the lens's own centre, which makes the grey look
    // like a reflection. With m = 20 the lens is 8.8 wide and the highlight sits 3.52 from its
    // left and top.
    QRadialGradient gradient(lensRect.left() + 0.4 * lens, lensRect.top() + 0.4 * lens, 0.35 * m);
    gradient.setColorAt(0, QColor::fromRgbF(0.22f, 0.22f, 0.22f));
    gradient.setColorAt(1, Qt::black);
    painter.setBrush(gradient);
    painter.drawEllipse(lensRect);
}

void paintIPhoneCutout(QPainter& painter, const IPhoneDisplay& display, const QRectF& screen) {
    // Converts the display's own points to the painter's: a display 400 points wide on a screen
    // 200 wide gives 0.5, and an island of 62.5 × 18.3. A zero width gives an empty island; the
    // notch does not use this scale.
    const double s = display.pointWidth > 0 ? screen.width() / display.pointWidth : 0;
    painter.setBrush(Qt::black);
    switch (display.cutout.kind) {
    case IPhoneCutout::Kind::dynamicIsland: {
        const QRectF island(screen.center().x() - 62.5 * s, screen.top() + display.islandTop * s, 125 * s, 36.67 * s);
        painter.drawPath(roundedRect(island, island.height() / 2));
        break;
    }
    case IPhoneCutout::Kind::notch: {
        // Both fractions are taken of the screen's width, the height's too.
        const double n = display.cutout.heightFraction * screen.width();
        const double w = display.cutout.widthFraction * screen.width();
        const QRectF notch(screen.center().x() - w / 2, screen.top(), w, n);
        QPainterPath path = roundedRect(notch, 0.62 * n);
        // Squares off the upper corners so that the notch joins the screen's top edge. The two
        // shapes overlap, and simplified() merges them; under the path's default odd-even rule the
        // overlap would otherwise stay unfilled.
        path.addRect(notch.adjusted(0, 0, 0, -n / 2));
        painter.drawPath(path.simplified());
        break;
    }
    case IPhoneCutout::Kind::none: break;
    }
}

void paintBezel(QPainter& painter, const GenericFrameStyle& style, const std::optional<DisplayCutout>& cutout,
                const std::optional<IPhoneDisplay>& iphone, const QRectF& screen, bool showsCamera,
                const QColor& screenColour) {
    const BezelGeometry g = BezelGeometry::of(style, iphone, screen.width(), screen.height());
    painter.setPen(Qt::NoPen);
    // Without a bezel a black shape lies 1.5 points inside the screen, so an opaque screen colour
    // covers it and no black shows past the edge.
    if (style.bezel <= 0) {
        painter.setBrush(Qt::black);
        painter.drawPath(roundedRect(screen.adjusted(1.5, 1.5, -1.5, -1.5), std::max(g.screenRadius - 1.5, 0.0)));
    } else {
        const double out = g.bezel + g.rim;
        const QRectF outer = screen.adjusted(-out, -out, out, out);
        const FinishColours finish = finishColours(style.finish);
        QLinearGradient metal(outer.topLeft(), outer.bottomRight());
        const std::array<double, 4> stops{0, 0.35, 0.65, 1.0};
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const double v = finish.v[i];
            // The limit of 1 keeps a tint factor above 1, such as silver's 1.02 for blue, within
            // the range fromRgbF accepts.
            metal.setColorAt(stops[i], QColor::fromRgbF(float(v), float(std::min(1.0, v * finish.g)),
                                                        float(std::min(1.0, v * finish.b))));
        }
        painter.setBrush(metal);
        painter.drawPath(roundedRect(outer, g.outerRadius));
        QLinearGradient light(outer.topLeft(), outer.bottomLeft());
        light.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.55f));
        light.setColorAt(0.3, QColor::fromRgbF(1, 1, 1, 0.10f));
        light.setColorAt(0.7, QColor::fromRgbF(1, 1, 1, 0.03f));
        light.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.22f));
        strokeInside(painter, outer, g.outerRadius, 0.75, light);
        // Taking the rim off the outer rectangle leaves the screen widened by the bezel, which is
        // what innerRadius is measured for.
        const QRectF glass = outer.adjusted(g.rim, g.rim, -g.rim, -g.rim);
        painter.setBrush(QColor::fromRgbF(0.012f, 0.012f, 0.014f));
        painter.drawPath(roundedRect(glass, g.innerRadius));
        strokeInside(painter, glass, g.innerRadius, 0.5, QColor::fromRgbF(1, 1, 1, float(0.07 * finish.glassEdge)));
    }
    painter.setBrush(screenColour);
    painter.drawPath(roundedRect(screen, g.screenRadius));
    if (style.bezel > 0)
        strokeInside(painter, screen, g.screenRadius, 1, QColor::fromRgbF(0, 0, 0, 0.7f));
    if (!showsCamera)
        return;
    // An iPhone returns here even when its cutout kind is none, so it never falls through to the
    // default hole below.
    if (iphone) {
        paintIPhoneCutout(painter, *iphone, screen);
        return;
    }
    if (cutout) {
        // The hole is measured from the screen's own corner and has to be moved to where the
        // screen lies.
        const Rect hole = cutout->rect(screen.width(), screen.height());
        paintPunchHole(painter, toQRectF(hole).translated(screen.topLeft()));
        return;
    }
    // The default hole follows the shorter side, capped by the longer one so that a squarish
    // screen does not get a huge camera. A 360 × 800 screen gives m = 360 and a hole 25.2 wide,
    // 16.6 below the top; 800 × 1280 gives m = 582, not 800.
    const double m =
        std::min(std::max(screen.width(), screen.height()) / 2.2, std::min(screen.width(), screen.height()));
    const double d = 0.07 * m;
    paintPunchHole(painter, QRectF(screen.left() + (screen.width() - d) / 2, screen.top() + 0.081 * m - d / 2, d, d));
}

// `image` stretched to its upright size `upright`, turned about the centre of `box`,
// which has the turned size.
void drawTurned(QPainter& painter, const QImage& image, const QRectF& box, QSizeF upright, ScreenRotation rotation) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving to the centre before rotating makes the box's centre the pivot; the image is then
    // placed around the origin at its upright size.
    painter.translate(box.center());
    painter.rotate(rotationDegrees(rotation));
    painter.drawImage(QRectF(-upright.width() / 2, -upright.height() / 2, upright.width(), upright.height()), image);
    painter.restore();
}

// Swapping the sides is its own inverse: a sideways 200 × 100 box gives 100 × 200.
QSizeF upright(ScreenRotation rotation, QSizeF turned) { return isSideways(rotation) ? turned.transposed() : turned; }

// Where the turned device picture of (dw × dh) upright points lies in the skin's box
// whose upright size is (w0 × h0).
QRectF turnedImageRect(ScreenRotation rotation, double w0, double h0, double dw, double dh) {
    // The picture is anchored at the upright box's top left corner, and that corner travels with
    // the turn. For a 90 × 180 picture in a 100 × 200 box, quarter gives (0, 10, 180, 90), half
    // (10, 20, 90, 180) and threeQuarters (20, 0, 180, 90).
    switch (rotation) {
    case ScreenRotation::natural: return {0, 0, dw, dh};
    case ScreenRotation::quarter: return {0, w0 - dw, dh, dw};
    case ScreenRotation::half: return {w0 - dw, h0 - dh, dw, dh};
    case ScreenRotation::threeQuarters: return {h0 - dh, 0, dh, dw};
    }
    return {0, 0, dw, dh};
}

// An emulator skin around the screen: its pictures are stored upright and turned here
// by the skin's rotation. The screen shows through the device picture, shaped by the
// skin's screen mask and, around it, by the device's silhouette.
void paintSkin(QPainter& painter, const ResolvedFrame::Skin& skin, const QRectF& screen, bool showsCamera,
               const QColor& screenColour) {
    const DeviceSkin& geometry = skin.skin;
    const Rect& skinScreen = geometry.screenRect;
    if (skinScreen.isEmpty()) {
        painter.fillRect(screen, screenColour);
        return;
    }
    const ScreenRotation rotation = geometry.rotation;
    const SkinMasks* masks = skin.images.masks.get();
    // Only the width sets the scale: the screen keeps the skin's aspect.
    const double k = screen.width() / skinScreen.width();
    // Places the skin so that its screen's corner falls on the given one: a skin screen at (50,
    // 100), 600 wide, shown 300 wide at (0, 0), gives k = 0.5 and origin (-25, -50).
    const QPointF origin(screen.left() - skinScreen.minX() * k, screen.top() - skinScreen.minY() * k);
    const Size uprightCanvas = geometry.orientedCanvasSize();
    const QImage& shownBack =
        masks && !masks->backWithoutCamera.isNull() && !showsCamera ? masks->backWithoutCamera : skin.images.back;
    // The size comes from the ordinary picture even when the one without a camera is shown, so
    // hiding the camera does not move the body. Without a picture the canvas size stands in, as
    // the offscreen image still needs one.
    const QSizeF image = !skin.images.back.isNull()
                             ? QSizeF(skin.images.back.width() * k, skin.images.back.height() * k)
                             : QSizeF(uprightCanvas.width * k, uprightCanvas.height * k);
    const QRectF body =
        turnedImageRect(rotation, uprightCanvas.width * k, uprightCanvas.height * k, image.width(), image.height())
            .translated(origin);
    const QRectF shownScreen(origin.x() + skinScreen.minX() * k, origin.y() + skinScreen.minY() * k,
                             skinScreen.width() * k, skinScreen.height() * k);
    std::optional<QImage> screenMask;
    if (masks)
        screenMask = showsCamera ? masks->screenMask : masks->screenMaskWithoutCamera;
    const double sw = shownScreen.width(), sh = shownScreen.height();
    // Once masks exist the corners are left to them and the radius is 0, even if the mask image
    // itself is null; the screen is then a plain rectangle.
    const double radius = screenMask              ? 0
                          : geometry.cornerRadius ? *geometry.cornerRadius * k
                                                  : 0.14 * std::min(std::max(sw, sh) / 2.2, std::min(sw, sh));

    if (!shownBack.isNull())
        drawTurned(painter, shownBack, body, image, rotation);

    // The screen group, drawn apart at the painter's resolution so that the masks cut it alone.
    const QTransform device = painter.deviceTransform();
    // The length of the transformed horizontal unit vector is the number of pixels per point, and
    // it holds under rotation too: scale 2 turned by 90° has m11 = 0 and m12 = ±2, giving 2.
    const double resolution = std::max(1e-3, std::hypot(device.m11(), device.m12()));
    QImage group(std::max(1, int(std::ceil(body.width() * resolution))),
                 std::max(1, int(std::ceil(body.height() * resolution))), QImage::Format_ARGB32_Premultiplied);
    // With masks, black fills whatever the screen mask leaves open inside the silhouette. Without
    // them the surroundings stay transparent, so the device picture drawn earlier remains visible.
    group.fill(masks ? Qt::black : Qt::transparent);
    {
        // The colour gets a layer of its own because DestinationIn scales what is already there by
        // the mask's alpha; applied to the group, it would cut the black backing as well.
        QImage content(group.size(), QImage::Format_ARGB32_Premultiplied);
        content.fill(Qt::transparent);
        QPainter layer(&content);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.scale(resolution, resolution);
        layer.translate(-body.topLeft());
        QPainterPath rounded;
        rounded.addRoundedRect(shownScreen, radius, radius);
        layer.fillPath(rounded, screenColour);
        if (screenMask && !screenMask->isNull()) {
            layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            drawTurned(layer, *screenMask, shownScreen, upright(rotation, shownScreen.size()), rotation);
        }
        layer.end();
        QPainter stack(&group);
        stack.drawImage(0, 0, content);
        if (masks && !masks->silhouette.isNull()) {
            // The content was copied pixel for pixel; from here on the coordinates are points
            // again, as body needs.
            stack.scale(resolution, resolution);
            stack.translate(-body.topLeft());
            stack.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            drawTurned(stack, masks->silhouette, body, image, rotation);
        }
    }
    painter.drawImage(body, group);

    // The device picture again: its opaque parts cover the screen's edges.
    if (!shownBack.isNull())
        drawTurned(painter, shownBack, body, image, rotation);
}

}  // namespace

// The bezel scales with the screen's sides regardless of which is longer. For 360 × 800, u =
// min(450, 360) / 400 = 0.9, so a style bezel of 10 becomes 9 and the rim 1.35. Adding the band
// widths to the screen's radius keeps the curves concentric; a style without a bezel gets three
// equal radii.
BezelGeometry BezelGeometry::of(const GenericFrameStyle& style, const std::optional<IPhoneDisplay>& iphone, double w,
                                double h) {
    const double longSide = std::max(w, h);
    const double shortSide = std::min(w, h);
    const double u = std::min(longSide / 1.7777777777777777, shortSide) / 400;
    BezelGeometry g;
    g.screenRadius = iphone && iphone->pointWidth > 0 ? iphone->cornerRadius / iphone->pointWidth * w
                                                      : std::min(longSide / 2.2, shortSide) * style.cornerFraction;
    g.bezel = style.bezel * u;
    g.rim = style.bezel > 0 ? 1.5 * u : 0;
    g.innerRadius = g.screenRadius + g.bezel;
    g.outerRadius = g.innerRadius + g.rim;
    return g;
}

void paintPhoneFrame(QPainter& painter, const ResolvedFrame& frame, const QRectF& screen, bool showsCamera,
                     const QColor& screenColour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // At most one of cutout and display is handed on, and a generic frame with no cutout gets
    // paintBezel's default hole.
    if (const auto* generic = std::get_if<ResolvedFrame::Generic>(&frame.frame))
        paintBezel(painter, generic->style, generic->cutout, std::nullopt, screen, showsCamera, screenColour);
    else if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame))
        paintBezel(painter, iphone->style, std::nullopt, iphone->display, screen, showsCamera, screenColour);
    else
        paintSkin(painter, std::get<ResolvedFrame::Skin>(frame.frame), screen, showsCamera, screenColour);
    painter.restore();
}

}  // namespace mirovan
