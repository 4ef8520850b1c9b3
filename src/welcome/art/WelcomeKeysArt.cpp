#include "welcome/art/WelcomeKeysArt.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "welcome/WelcomeKeyCap.h"
#include "welcome/WelcomeKeyboardPlayground.h"
#include "welcome/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/PhoneShell.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

struct LegendRow {
    std::vector<QString> caps;
    std::set<std::string> litBy;  // empty: never lit
    QString description;
};

const std::vector<LegendRow>& legendRows() {
    static const std::vector<LegendRow> rows{
        {{QStringLiteral("Z")}, {"Z"}, QStringLiteral("Zoom in, follows your pointer")},
        {{QStringLiteral("\u21E7"), QStringLiteral("Z")}, {"\u21E7", "Z"}, QStringLiteral("Zoom in and stay put")},
        {{QStringLiteral("H")}, {"H"}, QStringLiteral("Hide or show the phone")},
        {{QStringLiteral("\u2303"), QStringLiteral("\u2325"), QStringLiteral("R")}, {},
         QStringLiteral("Record from any app")},
    };
    return rows;
}

constexpr QPointF kPhoneOffset{128, 14};
constexpr double kHiddenDrop = 26;
constexpr QPointF kStillAnchor{0.5, 0.4};
constexpr QSizeF kArea{746, 310};

// The legend's 13.5-point font, made smaller where a wide system font would run a
// description past the art's edge.
QFont fittingFont(const QString& text, double width) {
    QFont font = artFont(13.5, QFont::Medium);
    const double natural = artTextSize(font, text).width();
    if (natural > width)
        font.setPointSizeF(std::max(font.pointSizeF() * width / natural, font.pointSizeF() * 0.75));
    return font;
}

}  // namespace

WelcomeKeysArt::WelcomeKeysArt(WelcomeKeyboardPlayground& playground)
    : m_playground(playground), m_rows(legendRows().size(), SpringValue(0, WelcomeKeyCap::kResponse, WelcomeKeyCap::kDamping)) {}

QPointF WelcomeKeysArt::focus(const std::optional<QPointF>& hover, double t) {
    if (hover)
        return *hover;
    return {0.5 + 0.09 * std::sin(0.9 * t), 0.42 + 0.22 * std::sin(0.55 * t + 1.2)};
}

QRectF WelcomeKeysArt::phoneRect(QPointF anchor, double scale, double hidden) {
    const QPointF a(anchor.x() * kPhone.width(), anchor.y() * kPhone.height());
    const QPointF offset = kPhoneOffset + QPointF(0, kHiddenDrop * hidden);
    return {a + scale * (offset - a), kPhone * scale};
}

void WelcomeKeysArt::pointerMoved(std::optional<QPointF> point) {
    std::optional<Point> hover;
    if (point && kMiniStage.contains(*point))
        hover = Point{(point->x() - kMiniStage.left()) / kMiniStage.width(),
                      (point->y() - kMiniStage.top()) / kMiniStage.height()};
    m_playground.hover = hover;
}

void WelcomeKeysArt::paint(QPainter& painter, const WelcomeTheme& theme, double t) {
    const bool still = m_playground.isStill;
    m_zoom.setTarget(m_playground.isZoomed ? 1 : 0, t);
    m_hidden.setTarget(m_playground.isPhoneHidden ? 1 : 0, t);
    const double zoom = m_zoom.at(t);
    const double hidden = m_hidden.at(t);
    std::optional<QPointF> hover;
    if (const auto& pointer = m_playground.hover.get())
        hover = QPointF(pointer->x, pointer->y);
    const QPointF focusPoint = focus(hover, t);
    const QPointF anchor = still ? kStillAnchor : focusPoint;

    const QRectF stage = kMiniStage;
    const QPainterPath stageShape = roundedRect(stage, 14);
    paintSoftShadow(painter, stageShape, QColor(0, 0, 0, 36), 14, {0, 10});
    painter.save();
    painter.setClipPath(stageShape, Qt::IntersectClip);
    painter.fillRect(stage, theme.miniBackdrop(stage));

    if (hidden < 1) {
        const QRectF phone = phoneRect(anchor, 1 + (kZoom - 1) * zoom, hidden).translated(stage.topLeft());
        const double scale = phone.width() / kPhone.width();
        const auto drawPhone = [&](QPainter& target) {
            target.save();
            target.translate(phone.topLeft());
            target.scale(scale, scale);
            PhoneShell{kPhone.width(), kPhone.height(), 20, 3, QColor(11, 11, 12), 18}.paint(
                target, {0, 0}, [t](QPainter& inner, const QRectF& screen) {
                    DriftingScreen{QColor(246, 205, 185),
                                   {QColor(255, 138, 87), QColor(143, 125, 255), QColor(255, 111, 156)}, t, 16}
                        .paint(inner, screen);
                });
            target.restore();
        };
        painter.save();
        painter.setOpacity(painter.opacity() * (1 - hidden));
        if (hidden > 0)
            paintBlurred(painter, stage, 8 * hidden, drawPhone, true);
        else
            drawPhone(painter);
        painter.restore();
    }

    if (!hover && !m_playground.isPhoneHidden) {
        const QPointF centre = stage.topLeft() + QPointF(focusPoint.x() * stage.width(), focusPoint.y() * stage.height());
        const QRectF dot(centre - QPointF(7, 7), QSizeF(14, 14));
        painter.save();
        painter.setOpacity(painter.opacity() * (still ? 0.35 : 1));
        QPainterPath circle;
        circle.addEllipse(dot);
        paintSoftShadow(painter, circle, QColor(0, 0, 0, 64), 3, {0, 0});
        painter.fillPath(circle, QColor(255, 255, 255, 140));
        strokeInside(painter, dot, 7, Qt::white, 1.5);
        painter.restore();
    }

    if (zoom > 0.001) {
        const QString caption = still ? QStringLiteral("Zoom · Still") : QStringLiteral("Zoom 1.8×");
        const QFont font = artFont(10.5, QFont::DemiBold);
        const QSizeF text = artTextSize(font, caption);
        const QRectF tag(stage.left() + 10, stage.top() + 10, text.width() + 16, text.height() + 6);
        painter.save();
        painter.setOpacity(painter.opacity() * std::min(1.0, zoom));
        painter.fillPath(capsule(tag), QColor(0, 0, 0, 128));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(tag, Qt::AlignCenter, caption);
        painter.restore();
    }
    painter.restore();
    strokeInside(painter, stage, 14, theme.hair, 0.5);

    // The legend stands still between presses: then it comes from a picture.
    const double descriptionLeft = kLegend.x() + 104 + 12;
    const double descriptionWidth = kArea.width() - descriptionLeft - 8;
    std::optional<std::size_t> litRow;
    bool settling = false;
    for (std::size_t index = 0; index < legendRows().size(); ++index) {
        const LegendRow& row = legendRows()[index];
        if (!row.litBy.empty() && m_playground.pressed.get() == row.litBy)
            litRow = index;
        m_rows[index].setTarget(litRow == index ? 1 : 0, t);
        settling = settling || m_rows[index].isMoving(t);
    }
    const QRectF legendArea(kLegend.x() - 4, kLegend.y() - 4, kArea.width() - kLegend.x() + 4, 4 * 44 + 8);
    const auto drawLegend = [&](QPainter& target) {
        double y = kLegend.y();
        for (std::size_t index = 0; index < legendRows().size(); ++index) {
            const LegendRow& row = legendRows()[index];
            const bool lit = litRow == index;
            const double depth = m_rows[index].at(t);
            double x = kLegend.x();
            for (const QString& cap : row.caps) {
                WelcomeKeyCap::paint(target, {x, y}, cap, lit, depth, theme, theme.text);
                x += WelcomeKeyCap::size(cap).width() + 4;
            }
            target.setFont(fittingFont(row.description, descriptionWidth));
            target.setPen(lit ? theme.text : theme.secondary);
            target.drawText(QRectF(descriptionLeft, y, descriptionWidth, WelcomeKeyCap::kMinimumSide),
                            Qt::AlignVCenter | Qt::AlignLeft, row.description);
            y += WelcomeKeyCap::kMinimumSide + 16;
        }
    };
    if (settling)
        drawLegend(painter);
    else
        paintCached(painter, legendArea,
                    themed(QStringLiteral("keys-legend:%1").arg(litRow ? static_cast<int>(*litRow) : -1), theme),
                    drawLegend);
}

}  // namespace mirovan
