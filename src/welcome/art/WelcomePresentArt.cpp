/*
 * Paints the present page as layers and reports the three that move: the phone's drifting screen,
 * the lens and the hint's key cap. paint() and parts() each turn the time into a loop phase and
 * read the same two keyframe tracks with it, so the reported values match what is drawn. Still
 * things come from cached pictures, and nothing is kept here between calls. A change to a moving
 * layer's size or place has to be made in its part as well.
 */
#include "welcome/art/WelcomePresentArt.h"

#include <QLinearGradient>
#include <QPainter>

#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/CameraAvatar.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/GlassCapsule.h"
#include "welcome/art/PhoneShell.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

QColor withOpacity(QColor colour, double opacity) {
    // Scales the alpha the colour already has, so a translucent theme colour gets fainter instead
    // of being set to `opacity`.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

void paintDesktopWindow(QPainter& painter, const WelcomeTheme& theme) {
    const QRectF frame(40, 52, 300, 150);
    const QPainterPath shape = roundedRect(frame, 12);
    paintSoftShadow(painter, shape, QColor(0, 0, 0, 26), 15, {0, 10});
    painter.fillPath(shape, theme.faintWindow);
    strokeInside(painter, frame, 12, theme.hair, 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.faintBar);
    for (int dot = 0; dot < 3; ++dot)
        painter.drawEllipse(QRectF(frame.left() + 11 + 12 * dot, frame.top() + 10, 7, 7));
    double y = frame.top() + 27 + 8;
    painter.fillPath(roundedRect(QRectF(frame.left() + 18, y, 150, 9), 5), theme.faintBar);
    y += 9 + 8;
    for (const double width : {220.0, 190.0, 205.0}) {
        painter.fillPath(roundedRect(QRectF(frame.left() + 18, y, width, 6), 3), withOpacity(theme.faintBar, 0.6));
        y += 6 + 8;
    }
}

void paintModeSwitch(QPainter& painter, const WelcomeTheme& theme) {
    const QFont font = artFont(12, QFont::Medium);
    // Each segment is its text with 13 points at either side and 6 above and below. The capsule
    // adds a rim of 3 and leaves 2 between the segments.
    const QSizeF left = artTextSize(font, QStringLiteral("Full Screen")) + QSizeF(26, 12);
    const QSizeF right = artTextSize(font, QStringLiteral("Float on Desktop")) + QSizeF(26, 12);
    const QRectF whole(40, 226, 3 + left.width() + 2 + right.width() + 3, left.height() + 6);
    paintGlassCapsule(painter, whole, theme, true, [&](QPainter& inner) {
        const QRectF leftSegment(whole.topLeft() + QPointF(3, 3), left);
        const QRectF rightSegment(leftSegment.topRight() + QPointF(2, 0), right);
        // The chosen segment is filled before the labels are drawn, or it would cover its own
        // text.
        const QPainterPath chosen = capsule(rightSegment);
        paintSoftShadow(inner, chosen, QColor(0, 0, 0, 31), 1.5, {0, 1});
        inner.fillPath(chosen, theme.segmentOn);
        inner.setFont(font);
        inner.setPen(theme.secondary);
        inner.drawText(leftSegment, Qt::AlignCenter, QStringLiteral("Full Screen"));
        inner.setPen(theme.text);
        inner.drawText(rightSegment, Qt::AlignCenter, QStringLiteral("Float on Desktop"));
    });
}

const PhoneShell kShell{116, 255, 21, 3.5, QColor(11, 11, 12), 18};
constexpr QPointF kPhoneAt{432, 24};
const QRectF kLens(464, 92, 108, 108);

// parts() takes this screen's look and paintPhone() draws it, so both have to use the same `t`.
DriftingScreen presentedPhoneScreen(double t) {
    return {QColor(246, 205, 185), {QColor(255, 138, 87), QColor(143, 125, 255), QColor(255, 111, 156)}, t, 18};
}

QRectF hintRect() {
    // From the left: a margin of 5, the 24-point cap, a gap of 8, the text and a margin of 12. The
    // height of 34 is the cap with 5 above and below. paintHint() places the cap and the text by
    // the same numbers.
    const QSizeF text = artTextSize(artFont(12, QFont::Medium), QStringLiteral("Hold to Zoom"));
    return {338, 141, 5 + 24 + 8 + text.width() + 12, 34};
}

void paintPhone(QPainter& painter, double t) {
    kShell.paint(painter, kPhoneAt, [t](QPainter& inner, const QRectF& screen, double corner) {
        presentedPhoneScreen(t).paint(inner, screen, corner);
        // The screen's furniture never moves: only the colours drift beneath it. Its
        // picture spans whole points, so it lands on whole pixels at either ratio.
        paintCached(inner, QRectF(screen.toAlignedRect()), QStringLiteral("present-screen"), [&](QPainter& layer) {
            const double w = screen.width();
            const double h = screen.height();
            // Takes fractions of the screen: x 0.09 with width 0.82 leaves 9% free at both sides.
            const auto at = [&](double x, double y, double width, double height) {
                return QRectF(screen.left() + x * w, screen.top() + y * h, width * w, height * h);
            };
            layer.setPen(Qt::NoPen);
            layer.setBrush(Qt::black);
            layer.drawEllipse(at(0.475, 0.022, 0.05, 0.023));
            layer.fillPath(roundedRect(at(0.09, 0.15, 0.82, 0.14), 11), QColor(255, 255, 255, 115));
            layer.setBrush(QColor(255, 255, 255, 140));
            layer.drawEllipse(at(0.09, 0.34, 0.38, 0.17));
            layer.setBrush(QColor(255, 255, 255, 102));
            layer.drawEllipse(at(0.53, 0.34, 0.38, 0.17));
            const QRectF row = at(0.09, 0.6, 0.82, 0.08);
            const double gap = 0.07 * row.width();
            // Four icons and three gaps fill the row: in a row 100 wide, gaps of 7 leave (100 −
            // 21) / 4 = 19.75 for each icon.
            const double icon = (row.width() - 3 * gap) / 4;
            for (int index = 0; index < 4; ++index)
                layer.fillPath(roundedRect(QRectF(row.left() + index * (icon + gap), row.top(), icon, row.height()), 6),
                               QColor(255, 255, 255, 153));
            layer.fillPath(capsule(at(0.09, 0.86, 0.82, 0.06)), QColor(255, 255, 255, 153));
        });
    });
}

void paintLens(QPainter& painter, double zoom) {
    // The track rests at 0 up to phase 0.12 and from 0.86 on, and there is no lens to draw then.
    if (zoom <= 0)
        return;
    const QRectF lens = kLens;
    painter.save();
    painter.setOpacity(painter.opacity() * zoom);
    // The two translations make the lens grow about its own centre. At zoom 0.5 it has 0.55 +
    // 0.225 = 0.775 of its size and half its opacity; at 1 the scale is exactly 1.
    painter.translate(lens.center());
    painter.scale(0.55 + 0.45 * zoom, 0.55 + 0.45 * zoom);
    painter.translate(-lens.center());
    // The lens only grows and fades: it comes from one picture, laid on whole pixels
    // once it is open.
    paintCached(painter, kLens.adjusted(-23, -23, 23, 37), QStringLiteral("present-lens"), [&](QPainter& layer) {
        // Nothing drawn in here may depend on `zoom`, because the picture's key doesn't name it;
        // the painter's scale and opacity carry the change.
        QPainterPath circle;
        circle.addEllipse(lens);
        paintSoftShadow(layer, circle, QColor(0, 0, 0, 77), 15, {0, 14});
        layer.save();
        layer.setClipPath(circle, Qt::IntersectClip);
        QLinearGradient fill(lens.topLeft(), lens.bottomRight());
        fill.setColorAt(0, QColor(255, 148, 102));
        fill.setColorAt(1, QColor(176, 140, 255));
        layer.fillRect(lens, fill);
        layer.setPen(Qt::NoPen);
        layer.setBrush(QColor(255, 255, 255, 158));
        layer.drawEllipse(QRectF(lens.topLeft() + QPointF(-26, 14), QSizeF(96, 96)));
        layer.fillPath(roundedRect(QRectF(lens.topLeft() + QPointF(6, 44), QSizeF(40, 9)), 5), QColor(60, 30, 40, 89));
        layer.setBrush(QColor(255, 255, 255, 102));
        layer.drawEllipse(QRectF(lens.topLeft() + QPointF(84, 8), QSizeF(70, 70)));
        layer.restore();
        // The rim comes after the restore so that the circular clip doesn't cut its edge. Its
        // radius of 54 is half the lens's 108.
        strokeInside(layer, lens, 54, QColor(255, 255, 255, 242), 3);
    });
    painter.restore();
}

void paintHint(QPainter& painter, const WelcomeTheme& theme, double press) {
    const QFont label = artFont(12, QFont::Medium);
    const QSizeF text = artTextSize(label, QStringLiteral("Hold to Zoom"));
    const QRectF whole = hintRect();
    paintGlassCapsule(painter, whole, theme, true, [&](QPainter& inner) {
        // `press` is a distance in points, from 0 to 1.5. Only the cap and its letter go down by
        // it; the capsule and the label stay where they are.
        const QRectF cap(whole.left() + 5, whole.top() + 5 + press, 24, 24);
        const QPainterPath face = roundedRect(cap, 6);
        inner.fillPath(face.translated(0, 1), theme.keyEdge);
        inner.fillPath(face, theme.key);
        strokeInside(inner, cap, 6, theme.hair, 0.5);
        inner.setPen(theme.text);
        inner.setFont(artFont(12, QFont::DemiBold));
        inner.drawText(cap, Qt::AlignCenter, QStringLiteral("Z"));
        inner.setFont(label);
        inner.drawText(QRectF(whole.left() + 5 + 24 + 8, whole.top(), text.width() + 1, whole.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Hold to Zoom"));
    });
}

}  // namespace

MovingParts WelcomePresentArt::parts(double t) {
    // The values must come from the same phase and tracks as in paint(): a part whose value stays
    // the same while its drawing changes would be reported as still.
    const double phase = loopPhase(t, kLoopSeconds);
    const QRectF screen = kShell.screenRect(kPhoneAt);
    return {
        {pointsCovering(screen), presentedPhoneScreen(t).look(screen.size())},
        // The lens at its full size with its shadow below it.
        {pointsCovering(kLens.adjusted(-24, -24, 24, 38)), {keyframeValue(kZoomTrack, phase)}},
        {pointsCovering(hintRect().adjusted(-11, -11, 11, 15)), {keyframeValue(kPressTrack, phase)}},
    };
}

void WelcomePresentArt::paint(QPainter& painter, const WelcomeTheme& theme, double t) {
    // At t = 5.4 the phase is 0.9 / 4.5 = 0.2. The zoom is then two thirds of the way from its key
    // at 0.12 to the one at 0.24, eased to about 0.74, while the press already holds at 1.5: the
    // key goes down before the lens is open.
    const double phase = loopPhase(t, kLoopSeconds);
    const double zoom = keyframeValue(kZoomTrack, phase);
    const double press = keyframeValue(kPressTrack, phase);
    // The desktop window and the mode switch never move.
    paintCached(painter, QRectF(0, 20, 360, 280), themed(QStringLiteral("present-desktop"), theme), [&](QPainter& layer) {
        paintDesktopWindow(layer, theme);
        paintModeSwitch(layer, theme);
    });
    // The order is the stacking: the lens lies over the phone, and the hint over both, so the
    // growing lens can't cover the key cap.
    paintPhone(painter, t);
    paintLens(painter, zoom);
    paintHint(painter, theme, press);
    // The camera bubble goes on last and doesn't change with the time or the theme, so its key
    // names neither.
    paintCached(painter, QRectF(546, 200, 100, 110), QStringLiteral("present-camera"),
                [](QPainter& layer) { paintCameraAvatar(layer, {566, 216}, 60, 2); });
}

}  // namespace mirovan
