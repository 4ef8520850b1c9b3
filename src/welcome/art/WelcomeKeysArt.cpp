/*
 * Draws the keys page and reports which areas of it change, both from one pose. The pointer goes
 * into the playground as fractions of the stage; follow() then reads the playground, retargets the
 * springs and returns a KeysPose. paint() and parts() both begin with follow(), so for the same
 * time and playground they agree on where everything stands. parts() gives four entries in a fixed
 * order, with an empty one in the place of a dot or tag that isn't shown.
 */
#include "welcome/art/WelcomeKeysArt.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "welcome/art/WelcomeKeyCap.h"
#include "welcome/art/WelcomeKeyboardPlayground.h"
#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/PhoneShell.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

// A row's place in legendRows() is also its index in m_rows and its value in KeysPose::litRow.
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
        {{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("R")}, {},
         QStringLiteral("Record from any app")},
    };
    return rows;
}

constexpr QPointF kPhoneOffset{128, 14};
const PhoneShell kPhoneShell{WelcomeKeysArt::kPhone.width(), WelcomeKeysArt::kPhone.height(), 20, 3, QColor(11, 11, 12), 18};
constexpr double kHiddenDrop = 26;
constexpr QPointF kStillAnchor{0.5, 0.4};
constexpr QSizeF kArea{746, 310};

// The legend's 13.5-point font, made smaller where a wide system font would run
// `text` past the art's edge.
QFont fittingFont(const QString& text, double width) {
    QFont font = artFont(13.5, QFont::Medium);
    const double natural = artTextSize(font, text).width();
    // The size shrinks in proportion to the overrun, but not below three quarters. Text 300 wide
    // in a width of 240 gets 13.5 × 240 / 300 = 10.8 points; at 400 wide that would be 8.1, so the
    // floor of 10.125 holds and the text may still overrun.
    if (natural > width)
        font.setPointSizeF(std::max(font.pointSizeF() * width / natural, font.pointSizeF() * 0.75));
    return font;
}

DriftingScreen phoneScreen(double t) {
    return {QColor(246, 205, 185), {QColor(255, 138, 87), QColor(143, 125, 255), QColor(255, 111, 156)}, t, 16};
}

QFont tagFont() { return artFont(10.5, QFont::DemiBold); }

// The zoom's tag in the stage's top-left corner.
QRectF zoomTag(bool still) {
    // paint() repeats these captions when it draws the tag; changing them in one place only would
    // leave the capsule the wrong width.
    const QString caption = still ? QStringLiteral("Zoom · Still") : QStringLiteral("Zoom 1.8×");
    const QSizeF text = artTextSize(tagFont(), caption);
    return {WelcomeKeysArt::kMiniStage.left() + 10, WelcomeKeysArt::kMiniStage.top() + 10, text.width() + 16,
            text.height() + 6};
}

QRectF legendArea() {
    // The 4 is the number of rows in legendRows(). This rectangle bounds both the legend's
    // reported part and its cached picture, so it has to grow with the rows.
    return {WelcomeKeysArt::kLegend.x() - 4, WelcomeKeysArt::kLegend.y() - 4,
            kArea.width() - WelcomeKeysArt::kLegend.x() + 4, 4 * 44 + 8};
}

}  // namespace

// One spring for each legend row, at rest at 0. follow() and paint() index m_rows by legend row,
// so the two sizes must match.
WelcomeKeysArt::WelcomeKeysArt(WelcomeKeyboardPlayground& playground)
    : m_playground(playground), m_rows(legendRows().size(), SpringValue(0, WelcomeKeyCap::kResponse, WelcomeKeyCap::kDamping)) {}

QPointF WelcomeKeysArt::focus(const std::optional<QPointF>& hover, double t) {
    if (hover)
        return *hover;
    // The two sines run at different rates, so the path wanders; x stays within 0.41…0.59 and y
    // within 0.20…0.64.
    return {0.5 + 0.09 * std::sin(0.9 * t), 0.42 + 0.22 * std::sin(0.55 * t + 1.2)};
}

QRectF WelcomeKeysArt::phoneRect(QPointF anchor, double scale, double hidden) {
    // The scaling is about `a`, measured from the stage's corner: that point keeps its place at
    // every scale. For the still anchor `a` is (52, 90.4); at scale 1.8 with nothing hidden, the
    // phone's corner goes from (128, 14) to 52 + 1.8 × 76 = 188.8 and 90.4 − 1.8 × 76.4 = −47.1.
    const QPointF a(anchor.x() * kPhone.width(), anchor.y() * kPhone.height());
    const QPointF offset = kPhoneOffset + QPointF(0, kHiddenDrop * hidden);
    return {a + scale * (offset - a), kPhone * scale};
}

void WelcomeKeysArt::pointerMoved(std::optional<QPointF> point) {
    std::optional<Point> hover;
    // A point outside the stage counts as no pointer, so an empty hover is stored and the idle
    // drift takes over. The stage's centre, (220, 157), becomes (0.5, 0.5).
    if (point && kMiniStage.contains(*point))
        hover = Point{(point->x() - kMiniStage.left()) / kMiniStage.width(),
                      (point->y() - kMiniStage.top()) / kMiniStage.height()};
    m_playground.hover = hover;
}

KeysPose WelcomeKeysArt::follow(double t) {
    KeysPose pose;
    pose.still = m_playground.isStill;
    // Targets are set before the values are read. Setting the same target again doesn't restart a
    // spring, so paint() and parts() can both come through here in one frame.
    m_zoom.setTarget(m_playground.isZoomed ? 1 : 0, t);
    m_hidden.setTarget(m_playground.isPhoneHidden ? 1 : 0, t);
    pose.zoom = m_zoom.at(t);
    pose.hidden = m_hidden.at(t);
    if (const auto& pointer = m_playground.hover.get())
        pose.hover = QPointF(pointer->x, pointer->y);
    pose.focus = focus(pose.hover, t);
    pose.anchor = pose.still ? kStillAnchor : pose.focus;
    pose.showsDot = !pose.hover && !m_playground.isPhoneHidden;
    for (std::size_t index = 0; index < legendRows().size(); ++index) {
        const LegendRow& row = legendRows()[index];
        // The held keys must equal the row's set exactly: with Shift and Z both down the second
        // row lights and the plain Z row does not.
        if (!row.litBy.empty() && m_playground.pressed.get() == row.litBy)
            pose.litRow = index;
    }
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        m_rows[index].setTarget(pose.litRow == index ? 1 : 0, t);
        pose.settling = pose.settling || m_rows[index].isMoving(t);
    }
    return pose;
}

MovingParts WelcomeKeysArt::parts(double t) {
    const KeysPose pose = follow(t);
    const QRectF stage = kMiniStage;
    const std::vector<double> screen = phoneScreen(t).look(kPhoneShell.screenRect({0, 0}).size());
    MovingParts parts;
    // atRest() compares with exactly 0, which works because a settled spring returns its target
    // itself. Only the drifting screen moves then, so the part is that screen and not the whole
    // stage.
    if (pose.atRest()) {
        parts.push_back({pointsCovering(kPhoneShell.screenRect(stage.topLeft() + kPhoneOffset)), screen});
    } else if (pose.hidden >= 1) {
        // A fully hidden phone isn't painted, so its drifting screen is left out of the look and
        // doesn't count as a change.
        parts.push_back({pointsCovering(stage), {pose.hidden}});
    } else {
        std::vector<double> look{pose.zoom, pose.hidden, pose.anchor.x(), pose.anchor.y()};
        look.insert(look.end(), screen.begin(), screen.end());
        parts.push_back({pointsCovering(stage), look});
    }
    const QPointF dot = stage.topLeft() + QPointF(pose.focus.x() * stage.width(), pose.focus.y() * stage.height());
    parts.push_back(pose.showsDot ? MovingPart{pointsCovering(QRectF(dot - QPointF(12, 12), QSizeF(24, 24))),
                                               {dot.x(), dot.y(), pose.still ? 1.0 : 0.0}}
                                  : MovingPart{});
    parts.push_back(pose.zoom > 0.001 ? MovingPart{pointsCovering(zoomTag(pose.still)), {pose.zoom}} : MovingPart{});
    // The lit row stands beside the depths because it changes the text colour at once, while the
    // depths follow on springs; −1 means no row is lit.
    std::vector<double> legend{pose.litRow ? static_cast<double>(*pose.litRow) : -1.0};
    for (const SpringValue& row : m_rows)
        legend.push_back(row.at(t));
    parts.push_back({pointsCovering(legendArea()), legend});
    return parts;
}

void WelcomeKeysArt::paint(QPainter& painter, const WelcomeTheme& theme, double t) {
    const KeysPose pose = follow(t);
    const QRectF stage = kMiniStage;
    const QPainterPath stageShape = roundedRect(stage, 14);
    // The 31 below is the 21 of the other sides plus the shadow's offset of 10.
    paintCached(painter, stage.adjusted(-21, -21, 21, 31), themed(QStringLiteral("keys-stage"), theme),
                [&](QPainter& layer) {
                    paintSoftShadow(layer, stageShape, QColor(0, 0, 0, 36), 14, {0, 10});
                    layer.fillPath(stageShape, theme.miniBackdrop(stage));
                });
    painter.save();
    // At rest the phone keeps clear of the stage's rounded corners, and a rectangle
    // clips its pictures at the cost of a copy.
    if (pose.atRest())
        painter.setClipRect(stage, Qt::IntersectClip);
    else
        painter.setClipPath(stageShape, Qt::IntersectClip);

    if (pose.hidden < 1) {
        const QRectF phone = phoneRect(pose.anchor, 1 + (kZoom - 1) * pose.zoom, pose.hidden).translated(stage.topLeft());
        const double scale = phone.width() / kPhone.width();
        const auto drawPhone = [&](QPainter& target) {
            target.save();
            target.translate(phone.topLeft());
            target.scale(scale, scale);
            kPhoneShell.paint(target, {0, 0}, [t](QPainter& inner, const QRectF& screen, double corner) {
                phoneScreen(t).paint(inner, screen, corner);
            });
            target.restore();
        };
        painter.save();
        // Multiplying keeps an opacity the caller has already set on the painter.
        painter.setOpacity(painter.opacity() * (1 - pose.hidden));
        if (pose.hidden > 0)
            paintBlurred(painter, stage, 8 * pose.hidden, drawPhone, true);
        else
            drawPhone(painter);
        painter.restore();
    }

    if (pose.showsDot) {
        const QPointF centre = stage.topLeft() + QPointF(pose.focus.x() * stage.width(), pose.focus.y() * stage.height());
        const QRectF dot(centre - QPointF(7, 7), QSizeF(14, 14));
        painter.save();
        painter.setOpacity(painter.opacity() * (pose.still ? 0.35 : 1));
        QPainterPath circle;
        circle.addEllipse(dot);
        paintSoftShadow(painter, circle, QColor(0, 0, 0, 64), 3, {0, 0});
        painter.fillPath(circle, QColor(255, 255, 255, 140));
        strokeInside(painter, dot, 7, Qt::white, 1.5);
        painter.restore();
    }

    if (pose.zoom > 0.001) {
        const QString caption = pose.still ? QStringLiteral("Zoom · Still") : QStringLiteral("Zoom 1.8×");
        const QRectF tag = zoomTag(pose.still);
        painter.save();
        // A spring value above 1 must not raise the opacity past the painter's own, hence the cap.
        painter.setOpacity(painter.opacity() * std::min(1.0, pose.zoom));
        painter.fillPath(capsule(tag), QColor(0, 0, 0, 128));
        painter.setFont(tagFont());
        painter.setPen(Qt::white);
        painter.drawText(tag, Qt::AlignCenter, caption);
        painter.restore();
    }
    painter.restore();
    strokeInside(painter, stage, 14, theme.hair, 0.5);

    // The legend stands still between presses: then it comes from a picture.
    // The descriptions start past the widest row of caps ("Ctrl", "Alt", "R" on this system).
    double capsWidth = 104;
    for (const LegendRow& row : legendRows()) {
        // Starting at −4 takes back the gap counted after the last cap: caps of 30 and 40 give −4
        // + 34 + 44 = 74.
        double width = -4;
        for (const QString& cap : row.caps)
            width += WelcomeKeyCap::size(cap).width() + 4;
        capsWidth = std::max(capsWidth, width);
    }
    // With the least caps width of 104 the descriptions start at 436 + 104 + 12 = 552 and have 746
    // − 552 − 8 = 186 to fill.
    const double descriptionLeft = kLegend.x() + capsWidth + 12;
    const double descriptionWidth = kArea.width() - descriptionLeft - 8;
    // One size for every row: the one that lets the longest description fit.
    QFont legendFont = fittingFont(QString(), descriptionWidth);
    for (const LegendRow& row : legendRows())
        if (const QFont fitting = fittingFont(row.description, descriptionWidth);
            fitting.pointSizeF() < legendFont.pointSizeF())
            legendFont = fitting;
    const auto drawLegend = [&](QPainter& target) {
        double y = kLegend.y();
        for (std::size_t index = 0; index < legendRows().size(); ++index) {
            const LegendRow& row = legendRows()[index];
            const bool lit = pose.litRow == index;
            const double depth = m_rows[index].at(t);
            double x = kLegend.x();
            for (const QString& cap : row.caps) {
                WelcomeKeyCap::paint(target, {x, y}, cap, lit, depth, theme, theme.text);
                x += WelcomeKeyCap::size(cap).width() + 4;
            }
            target.setFont(legendFont);
            target.setPen(lit ? theme.text : theme.secondary);
            target.drawText(QRectF(descriptionLeft, y, descriptionWidth, WelcomeKeyCap::kMinimumSide),
                            Qt::AlignVCenter | Qt::AlignLeft, row.description);
            y += WelcomeKeyCap::kMinimumSide + 16;
        }
    };
    // While a cap is still moving its depth differs from frame to frame, and the picture's key
    // doesn't name the depth. Once settled, the lit row alone decides every depth, so that row and
    // the theme are enough of a key.
    if (pose.settling)
        drawLegend(painter);
    else
        paintCached(painter, legendArea(),
                    themed(QStringLiteral("keys-legend:%1").arg(pose.litRow ? static_cast<int>(*pose.litRow) : -1), theme),
                    drawLegend);
}

}  // namespace mirovan
