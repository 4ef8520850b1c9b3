/*
 * Places and draws the scissors badge for a cut, words its tooltip and makes the edit that puts
 * the material back. It keeps no state: callers hold the cuts and the finished pictures, and
 * picture wraps paint so that one image can serve many badges.
 */
#include "editor/timeline/CutBadge.h"

#include <QPainter>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineSymbols.h"

namespace mirovan::CutBadge {

// Centred on the cut's output time at the top of the lane: at 20 points per second, a cut at 3 s
// spans 53 to 67, plus the inset.
QRectF rect(const SliceCut& cut, const TimelineScale& scale) {
    return {cut.output * scale.pointsPerSecond + scale.inset - kSize / 2, 0, kSize, kSize};
}

void paint(QPainter& painter, const QRectF& rect, bool isHovering) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Hovering grows the 14-point badge to 16.1, about one point a side around its centre. With
    // the shadow's half point this stays within kPictureMargin, which must grow if either does.
    const double grown = isHovering ? 1.15 : 1;
    const QRectF shape(rect.center().x() - rect.width() * grown / 2, rect.center().y() - rect.height() * grown / 2,
                       rect.width() * grown, rect.height() * grown);
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::withAlpha(Qt::black, 0.3));
    painter.drawRoundedRect(shape.translated(0, 0.5), 4, 4);
    painter.setBrush(LanePalette::clip());
    painter.drawRoundedRect(shape, 4, 4);
    painter.setPen(QPen(LanePalette::withAlpha(Qt::black, 0.35), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    QFont font = painter.font();
    font.setPointSizeF(8 * grown);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(LanePalette::withAlpha(Qt::black, 0.8));
    painter.drawText(shape, Qt::AlignCenter, symbolGlyph(QStringLiteral("scissors")));
    painter.restore();
}

QImage picture(bool isHovering, double pixelRatio) {
    const int side = int(kSize) + 2 * kPictureMargin;
    return paintedPicture(QSize(side, side), pixelRatio, [&](QPainter& painter) {
        paint(painter, QRectF(kPictureMargin, kPictureMargin, kSize, kSize), isHovering);
    });
}

QString helpText(const SliceCut& cut) {
    return QStringLiteral("Restore %1 cut").arg(QString::fromStdString(formatClock(cut.sourceUpper - cut.sourceLower)));
}

void restore(EditorModel& editor, const SliceCut& cut) {
    editor.edit(std::nullopt, [&](ProjectEdits& e) { e.slices = SliceEdits::restoringCut(e.slices, cut); });
}

}  // namespace mirovan::CutBadge
