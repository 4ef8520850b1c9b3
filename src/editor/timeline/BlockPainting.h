#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace mirovan {

// The drawing pieces every block lane is made of.
namespace BlockPainting {

inline constexpr double kHandleWidth = 10;

struct Background {
    QColor color;
    bool isSelected = false;
    bool isHovering = false;
    bool isDashed = false;
    bool isSolidWhenSelected = false;
    double cornerRadius = 8;
};
// A block's fill, outline and, when selected, the accent ring.
void paintBackground(QPainter& painter, const QRectF& rect, const Background& look, const QColor& accent);

// The grip centred in a 10-point strip at a block's edge.
void paintEdgeHandle(QPainter& painter, const QRectF& strip, bool isVisible, const QColor& tint, bool isInset);

// The dashed two-second block offered under the pointer on free space.
void paintAddGhost(QPainter& painter, const QRectF& rect, const QColor& color);

// The animated progress fill of a block with work on it.
void paintWorkFill(QPainter& painter, const QRectF& rect, const QColor& color, double anchorFraction,
                   double progress, double phase);

// The first text of `alternatives` that fits `width` with `padding` on both sides; an
// empty text when none does.
QString firstThatFits(const QFont& font, const std::vector<QString>& alternatives, double width, double padding);

}  // namespace BlockPainting

}  // namespace mirovan
