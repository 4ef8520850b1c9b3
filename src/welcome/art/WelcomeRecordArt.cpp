#include "welcome/art/WelcomeRecordArt.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>
#include <cmath>
#include <functional>

#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/CameraAvatar.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/PhoneShell.h"
#include "welcome/art/SoftLayers.h"
#include "welcome/art/WelcomeMotion.h"

namespace mirovan {
namespace {

constexpr std::array<double, 6> kTapMarkers{0.2, 0.27, 0.33, 0.45, 0.68, 0.79};
constexpr double kLane = 680;
constexpr QPointF kWideCardAt{93, 18};
// The 16:9 phone's zoom moves in steps of 1/48, about a device pixel at the card's edge:
// between steps the card is left as it is.
constexpr double kZoomSteps = 48;

double zoomAt(double t) { return std::round(smoothPulse(t, 6) * kZoomSteps) / kZoomSteps; }
// The tap ring grows in steps of 1/64 of its way, a fraction of a point each.
double tapAt(double t) {
    const double f = loopPhase(t, 1.6);
    return std::round((1 - (1 - f) * (1 - f)) * 64) / 64;
}
QRectF tapRing(QPointF cardAt) { return {cardAt + QPointF(176, 56), QSizeF(30, 30)}; }
QBrush smallPhoneScreen(const QRectF& screen) {
    QLinearGradient fill(screen.topLeft(), screen.bottomLeft());
    fill.setColorAt(0, QColor(255, 148, 102));
    fill.setColorAt(0.55, QColor(195, 140, 240));
    fill.setColorAt(1, QColor(255, 127, 166));
    return fill;
}

void paintSmallPhone(QPainter& painter, QPointF at, double width, double height, double radius) {
    PhoneShell{width, height, radius, 2, QColor(11, 11, 12), 18}.paint(
        painter, at, [](QPainter& inner, const QRectF& screen, double corner) {
            inner.fillPath(roundedRect(screen, corner), smallPhoneScreen(screen));
        });
}

// The 16:9 card's phone, whose picture stands still (its screen's time is 0): only its
// zoom moves.
void paintZoomedPhone(QPainter& painter, QPointF phoneAt) {
    paintCached(painter, QRectF(phoneAt, QSizeF(230, 514)).adjusted(-30, -30, 30, 60), QStringLiteral("record-phone"),
                [&](QPainter& layer) {
                    PhoneShell{230, 514, 40, 4, QColor(11, 11, 12), 18}.paint(
                        layer, phoneAt, [](QPainter& inner, const QRectF& screen, double corner) {
                            DriftingScreen{QColor(246, 205, 185), {QColor(255, 138, 87), QColor(143, 125, 255)}, 0, 32}
                                .paint(inner, screen, corner);
                            inner.setPen(Qt::NoPen);
                            inner.setBrush(QColor(255, 255, 255, 140));
                            inner.drawEllipse(QRectF(screen.topLeft() + QPointF(19.98, 172.04), QSizeF(84.36, 86.02)));
                            inner.setBrush(QColor(255, 255, 255, 115));
                            inner.drawEllipse(QRectF(screen.topLeft() + QPointF(117.66, 172.04), QSizeF(84.36, 86.02)));
                        });
                });
}

// A card's shadow and, cut to its outline, its backdrop.
void paintCardBase(QPainter& painter, const WelcomeTheme& theme, const QRectF& card) {
    const QPainterPath shape = roundedRect(card, 10);
    paintSoftShadow(painter, shape, QColor(0, 0, 0, 41), 11, {0, 8});
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(card, theme.miniBackdrop(card));
    painter.restore();
}

// A card's picture and label over its base, cut to its outline, and its edge.
void paintCardFace(QPainter& painter, const WelcomeTheme& theme, const QRectF& card, const QString& label,
                   const std::function<void()>& picture) {
    painter.save();
    painter.setClipPath(roundedRect(card, 10), Qt::IntersectClip);
    picture();
    const QFont font = artFont(10.5, QFont::DemiBold);
    const QSizeF text = artTextSize(font, label);
    const QRectF tag(card.left() + 8, card.bottom() - 8 - text.height() - 6, text.width() + 16, text.height() + 6);
    painter.fillPath(capsule(tag), QColor(20, 20, 22, 140));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(tag, Qt::AlignCenter, label);
    painter.restore();
    strokeInside(painter, card, 10, theme.hair, 0.5);
}

void paintCard(QPainter& painter, const WelcomeTheme& theme, const QRectF& card, const QString& label,
               const std::function<void()>& picture) {
    paintCardBase(painter, theme, card);
    paintCardFace(painter, theme, card, label, picture);
}

QRectF wideCard(QPointF at) { return {at, QSizeF(284, 160)}; }

void paintWideCard(QPainter& painter, const WelcomeTheme& theme, QPointF at, double zoom, double tap) {
    const QRectF card = wideCard(at);
    const QRectF layer = card.adjusted(-17, -17, 17, 25);
    // Between steps of the zoom the card stands still, so it comes from a picture made
    // again at each step over its unchanging shadow and backdrop; only the tap ring,
    // inside it, changes every frame.
    paintCachedStep(painter, layer, themed(QStringLiteral("record-wide"), theme), zoom, [&](QPainter& picture) {
        paintCached(picture, layer, themed(QStringLiteral("record-wide-base"), theme),
                    [&](QPainter& base) { paintCardBase(base, theme, card); });
        paintCardFace(picture, theme, card, QStringLiteral("16:9 · Zoom 1.8×"), [&] {
            const QPointF pivot = card.topLeft() + QPointF(0.62 * 284, 0.45 * 160);
            picture.translate(pivot);
            picture.scale(1 + 0.12 * zoom, 1 + 0.12 * zoom);
            picture.translate(-pivot);
            paintZoomedPhone(picture, card.topLeft() + QPointF(30, -200));
        });
    });
    const QRectF ring = tapRing(card.topLeft());
    const double scale = 0.4 + 1.4 * tap;
    const QRectF grown(ring.center() - QPointF(15, 15) * scale, ring.size() * scale);
    painter.save();
    painter.setOpacity(painter.opacity() * 0.95 * (1 - tap));
    // The ring is redrawn at a new size almost every frame, so each of its 64 small steps
    // keeps a picture of its own.
    paintCached(painter, grown.adjusted(-1, -1, 1, 1), QStringLiteral("record-tap:%1").arg(tap), [&](QPainter& layer) {
        layer.setPen(Qt::NoPen);
        layer.setBrush(QColor(255, 255, 255, 140));
        layer.drawEllipse(grown);
        strokeInside(layer, grown, grown.width() / 2, QColor(255, 255, 255, 230), 1.5 * scale);
    });
    painter.restore();
}

// The timeline strip without its playhead.
void paintTimelineStrip(QPainter& painter, const WelcomeTheme& theme) {
    const QRectF panel = WelcomeRecordArt::kPanel;
    painter.fillPath(roundedRect(panel, 12), theme.glass);
    strokeInside(painter, panel, 12, theme.glassEdge, 0.5);
    const double left = panel.left() + 14;
    double y = panel.top() + 10;
    for (double x = 0; x < kLane; x += 13.6)
        painter.fillRect(QRectF(left + x, y, 1, 8), theme.tick);
    y += 8 + 7;

    const QRectF clip(left, y, kLane, 26);
    QLinearGradient clipFill(clip.topLeft(), clip.topRight());
    clipFill.setColorAt(0, QColor(255, 154, 107));
    clipFill.setColorAt(0.4, QColor(199, 139, 217));
    clipFill.setColorAt(0.7, QColor(143, 125, 255));
    clipFill.setColorAt(1, QColor(255, 127, 166));
    painter.save();
    painter.setClipPath(roundedRect(clip, 6), Qt::IntersectClip);
    painter.fillRect(clip, clipFill);
    for (double x = 0; x < kLane; x += 34)
        painter.fillRect(QRectF(left + x, y, 1, 26), QColor(255, 255, 255, 89));
    painter.restore();
    strokeInside(painter, clip, 6, QColor(255, 255, 255, 128), 1.5);
    y += 26 + 7;

    const QFont font = artFont(10.5, QFont::DemiBold);
    painter.setFont(font);
    for (const auto& [label, from, width] : {std::tuple{QStringLiteral("Zoom 1.8×"), 0.16, 0.36},
                                             std::tuple{QStringLiteral("Zoom 2.0×"), 0.64, 0.22}}) {
        const QRectF block(left + from * kLane, y, width * kLane, 20);
        painter.fillPath(roundedRect(block, 6), theme.zoomSegment);
        strokeInside(painter, block, 6, theme.zoomEdge, 1);
        painter.setPen(theme.zoomText);
        painter.drawText(block.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
    }
    y += 20 + 7;

    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.blue);
    for (const double fraction : kTapMarkers)
        painter.drawEllipse(QRectF(left + kLane * fraction, y + 1, 6, 6));
}

// The playhead's left edge, on quarter points.
double playheadAt(double t) {
    return std::round((WelcomeRecordArt::kPanel.left() + WelcomeRecordArt::playheadX(t)) * 4) / 4;
}

void paintTimeline(QPainter& painter, const WelcomeTheme& theme, double t) {
    const QRectF panel = WelcomeRecordArt::kPanel;
    paintCached(painter, panel, themed(QStringLiteral("record-timeline"), theme),
                [&](QPainter& layer) { paintTimelineStrip(layer, theme); });
    // Filling the playhead's rounded outline every frame would be span work for Qt's
    // thread pool: it comes from one picture for each of its four places within a point.
    const double head = playheadAt(t);
    const double whole = std::floor(head);
    const QString key = QStringLiteral("record-playhead:%1").arg(head - whole);
    paintCached(painter, QRectF(whole - 1, panel.top() + 5, 13, 94), themed(key, theme), [&](QPainter& layer) {
        layer.fillPath(roundedRect(QRectF(head + 4, panel.top() + 6, 2, 92), 1), theme.blue);
        layer.fillPath(roundedRect(QRectF(head, panel.top() + 6, 10, 10), 3), theme.blue);
    });
}

}  // namespace

double WelcomeRecordArt::playheadX(double t) { return kPanel.width() * (0.02 + 0.96 * loopPhase(t, 7)) - 1; }

MovingParts WelcomeRecordArt::parts(double t) {
    const QRectF ring = tapRing(kWideCardAt);
    const double head = playheadAt(t);
    return {
        // The zoom changes nothing outside the card's outline.
        {pointsCovering(wideCard(kWideCardAt)), {zoomAt(t)}},
        {pointsCovering(QRectF(ring.center() - QPointF(28, 28), QSizeF(56, 56))), {tapAt(t)}},
        {pointsCovering(QRectF(head, kPanel.top() + 6, 10, 92)), {head}},
    };
}

void WelcomeRecordArt::paint(QPainter& painter, const WelcomeTheme& theme, double t) {
    paintWideCard(painter, theme, kWideCardAt, zoomAt(t), tapAt(t));
    // The 9:16 and 1:1 cards never move.
    paintCached(painter, QRectF(369, 0, 302, 210), themed(QStringLiteral("record-still-cards"), theme),
                [&](QPainter& layer) {
                    paintCard(layer, theme, QRectF(389, 18, 90, 160), QStringLiteral("9:16"),
                              [&] { paintSmallPhone(layer, QPointF(389 + 18, 18 + 14), 54, 118, 10); });
                    paintCard(layer, theme, QRectF(491, 18, 160, 160), QStringLiteral("1:1"), [&] {
                        paintSmallPhone(layer, QPointF(491 + 55, 18 + 20), 50, 110, 9);
                        paintCameraAvatar(layer, QPointF(491 + 110, 18 + 98), 28, 1.5);
                    });
                });
    paintTimeline(painter, theme, t);
}

}  // namespace mirovan
