/*
 * Paints the parts of timeline blocks: background, edge handles, the ghost for adding and the fill
 * that shows work in progress. The functions keep no state; size, look and phase come in with each
 * call. Each one that changes the painter saves it first and restores it before returning, so
 * callers keep their pen, brush, font and clip.
 */
#include "editor/timeline/BlockPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "editor/timeline/TimedBlock.h"
#include "editor/timeline/TimelinePalette.h"
#include "ui/MixedColor.h"

namespace mirovan {

// Grows rightwards from the anchor and, once the right end is reached, leftwards with what is left
// over. At width 100 and anchor 0.6, progress 0.3 gives 60 to 90; progress 0.7 has 40 to the right
// and 30 left over, so it gives 30 to 100.
WorkSpan workSpan(double width, double anchorFraction, double progress) {
    const double finished = std::clamp(progress, 0.0, 1.0) * width;
    const double x = anchorFraction * width;
    if (width - x >= finished)
        return {x, x + finished};
    return {std::max(0.0, x - (finished - (width - x))), width};
}

namespace BlockPainting {

namespace {

void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QPen& pen) {
    // A pen is centred on its path, so moving the path in by half its width keeps the whole stroke
    // inside the rectangle. The radius shrinks by the same amount to keep the corners parallel.
    const double half = pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                            std::max(0.0, radius - half));
}

}  // namespace

void paintBackground(QPainter& painter, const QRectF& rect, const Background& look, const QColor& accent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = look.cornerRadius;
    painter.setPen(Qt::NoPen);
    // The solid look is complete with its fill: it gets no outline and no selection ring.
    if (look.isSolidWhenSelected && look.isSelected) {
        painter.setBrush(look.color);
        painter.drawRoundedRect(rect, radius, radius);
        painter.restore();
        return;
    }
    // Selection takes precedence over hovering. A dashed look halves the fill, so a selected
    // dashed block is filled at 0.2.
    const double base = look.isSelected ? 0.4 : look.isHovering ? 0.3 : 0.22;
    painter.setBrush(LanePalette::withAlpha(look.color, base * (look.isDashed ? 0.5 : 1)));
    painter.drawRoundedRect(rect, radius, radius);
    QPen outline(LanePalette::withAlpha(look.color, look.isSelected || look.isHovering ? 0.9 : 0.55));
    outline.setWidthF(look.isDashed ? 1.5 : 1);
    // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 5 points and gaps of 3.
    if (look.isDashed)
        outline.setDashPattern({5 / 1.5, 3 / 1.5});
    strokeInside(painter, rect, radius, outline);
    if (look.isSelected) {
        QPen ring(accent);
        ring.setWidthF(1.5);
        strokeInside(painter, rect.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1), ring);
    }
    painter.restore();
}

void paintEdgeHandle(QPainter& painter, const QRectF& strip, bool isVisible, const QColor& tint, bool isInset) {
    if (!isVisible)
        return;
    const double width = isInset ? 3 : 4;
    const double height = isInset ? strip.height() / 2 : 16;
    const QRectF grip(strip.center().x() - width / 2, strip.center().y() - height / 2, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(grip, width / 2, width / 2);
    painter.restore();
}

void paintAddGhost(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen border(LanePalette::withAlpha(color, 0.6));
    border.setWidthF(1);
    border.setDashPattern({4, 3});
    strokeInside(painter, rect, 8, border);
    QFont font = painter.font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(color);
    // When even the plus sign is too wide, the label is empty and only the dashed border shows.
    const QString label = firstThatFits(font, {QStringLiteral("+ Double-click to add"), QStringLiteral("+")},
                                        rect.width(), 6);
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

void paintWorkFill(QPainter& painter, const QRectF& rect, const QColor& color, double anchorFraction,
                   double progress, double phase) {
    painter.save();
    // The stripes run past the rectangle on both sides, so the clip has to be set before they are
    // drawn. Intersecting keeps any clip the caller has set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, mixedColor(Qt::black, color, 0.62));
    QPen stripe(mixedColor(Qt::black, color, 0.4));
    stripe.setWidthF(4);
    painter.setPen(stripe);
    const double h = rect.height();
    // Each stripe leans right by the full height, so the first starts more than a height to the
    // left to cover the upper left corner. The phase wraps at 9, the distance between stripes, so
    // the pattern repeats without a jump.
    for (double x = -9 - h + std::fmod(phase, 9.0); x < rect.width() + 9; x += 9)
        painter.drawLine(QPointF(rect.left() + x, rect.bottom()), QPointF(rect.left() + x + h, rect.top()));
    const WorkSpan span = workSpan(rect.width(), anchorFraction, progress);
    painter.fillRect(QRectF(rect.left() + span.from, rect.top(), span.to - span.from, h), color);
    const double x = anchorFraction * rect.width();
    // Keeps the 2-point marker inside the block: at width 100 and anchor 1 it starts at 98, not
    // 99. In a block narrower than 2 points it starts at 0.
    const double marker = std::min(std::max(0.0, rect.width() - 2), std::max(0.0, x - 1));
    painter.fillRect(QRectF(rect.left() + marker, rect.top(), 2, h), LanePalette::withAlpha(Qt::white, 0.9));
    painter.restore();
}

QString firstThatFits(const QFont& font, const std::vector<QString>& alternatives, double width, double padding) {
    const QFontMetricsF metrics(font);
    for (const QString& text : alternatives) {
        if (!text.isEmpty() && metrics.horizontalAdvance(text) + 2 * padding <= width)
            return text;
    }
    return {};
}

}  // namespace BlockPainting

}  // namespace mirovan
