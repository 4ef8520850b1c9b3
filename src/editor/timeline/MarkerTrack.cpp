/*
 * Shows taps, flags and idle stretches of the recording on the edited time axis, and lets the
 * pointer act on them. Painting, clicks, the context menu and tooltips each build the marker list
 * afresh from the model through markers(), so they agree on places and no list has to be kept up
 * to date. Markers carry both their output time, used to place them and to seek, and their
 * recording time, which identifies a flag when it is deleted.
 */
#include "editor/timeline/MarkerTrack.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelineMap.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineSymbols.h"

namespace mirovan {

MarkerTrack::MarkerTrack(EditorModel& editor, QWidget* parent) : LaneWidget(parent), m_editor(editor) {}

std::vector<MarkerTrack::Marker> MarkerTrack::markers() const { return markers(TimelineMap(m_editor.edits().slices)); }

// Taps go in first and flags after them. Painting follows this order and markerAt() searches it
// backwards, so changing it would change both what is drawn on top and what the pointer hits.
std::vector<MarkerTrack::Marker> MarkerTrack::markers(const TimelineMap& map) const {
    std::vector<Marker> list;
    for (const TapEvent& tap : m_editor.activity().taps) {
        // A moment without an output time, as when it was cut from the edit, gets no marker and so
        // can't be clicked either.
        if (auto t = map.outputTime(tap.time))
            list.push_back({*t, tap.time, false, QRectF(scale().xForTime(*t) - 7, kHeight / 2 - 7, 14, 14)});
    }
    for (double flag : m_editor.edits().visibleFlags(m_editor.content().log.flags)) {
        // The flag's box is off centre: for a flag at x 100 it runs from 95 to 111, while a tap's
        // box there runs from 93 to 107.
        if (auto t = map.outputTime(flag))
            list.push_back({*t, flag, true, QRectF(scale().xForTime(*t) - 5, kHeight / 2 - 8, 16, 16)});
    }
    return list;
}

// The result points into the caller's list, which must outlive it; that is why the callers hold
// the list in a local variable instead of passing a temporary.
const MarkerTrack::Marker* MarkerTrack::markerAt(const QPointF& point, const std::vector<Marker>& list) const {
    // Flags are drawn over taps and take the pointer first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->rect.contains(point))
            return &*it;
    }
    return nullptr;
}

void MarkerTrack::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TimelineMap map(m_editor.edits().slices);
    const double pps = scale().pointsPerSecond;
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::withAlpha(palette().color(QPalette::PlaceholderText), 0.18));
    const QRectF exposed(event->rect());
    for (const auto& range : m_editor.activity().idleRanges) {
        const double s = map.clampedOutputTime(range.start);
        const double e = map.clampedOutputTime(range.end);
        const QRectF band(scale().inset + pps * s, kHeight / 2 - 4, (e - s) * pps, 8);
        // A stretch with no output length is skipped, as is one outside the exposed area.
        if (e > s && band.intersects(exposed))
            painter.drawRoundedRect(band, 4, 4);
    }
    const double ratio = pixelRatioOf(painter);
    // Reuses the map already built for the idle bands.
    for (const Marker& marker : markers(map)) {
        if (marker.rect.intersects(exposed))
            painter.drawImage(snappedToPoints(marker.rect).topLeft(), picture(marker, ratio));
    }
}

// Keeps one image for taps and one for flags. Sharing them works because markers of a kind have
// the same size and look; only the top left corner differs. An image is painted again when the
// pixel ratio changes, for instance on a move to another screen.
const QImage& MarkerTrack::picture(const Marker& marker, double pixelRatio) {
    QImage& picture = m_pictures[marker.isFlag];
    if (!picture.isNull() && picture.devicePixelRatio() == pixelRatio)
        return picture;
    // The picture is painted at the origin, since its place in the lane is applied when it is
    // drawn.
    const QRectF area(QPointF(), marker.rect.size());
    picture = paintedPicture(area.size().toSize(), pixelRatio, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        if (marker.isFlag) {
            QFont font = painter.font();
            font.setPointSizeF(10);
            painter.setFont(font);
            painter.setPen(QColor(255, 149, 0));
            painter.drawText(area, Qt::AlignCenter, symbolGlyph(QStringLiteral("flag.fill")));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawEllipse(area.center(), 3, 3);
        }
    });
    return picture;
}

void MarkerTrack::mousePressEvent(QMouseEvent* event) {
    const auto list = markers();
    if (event->button() == Qt::LeftButton) {
        // Seeks to the marker's exact time, not to the time under the pointer, which can be
        // several points off within the box.
        if (const Marker* marker = markerAt(event->position(), list))
            m_editor.setPlayhead(marker->output);
    }
}

void MarkerTrack::contextMenuEvent(QContextMenuEvent* event) {
    const auto list = markers();
    const Marker* marker = markerAt(event->pos(), list);
    if (!marker || !marker->isFlag)
        return;
    QMenu menu(this);
    // Deleting needs the flag's time in the recording; its output time shifts as the edit changes.
    const double flag = marker->recording;
    menu.addAction(QStringLiteral("Delete Flag"), [this, flag] { m_editor.editRemoveFlag(flag); });
    menu.exec(event->globalPos());
}

bool MarkerTrack::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return LaneWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto list = markers();
    // Markers are tried before idle stretches, so a flag inside one shows its own text.
    if (const Marker* marker = markerAt(help->pos(), list)) {
        const QString when = QString::fromStdString(minutesAndSeconds(marker->output));
        QToolTip::showText(help->globalPos(),
                           marker->isFlag ? QStringLiteral("Flag at %1. Right-click to delete.").arg(when)
                                          : QStringLiteral("Tap at %1").arg(when),
                           this);
        return true;
    }
    const TimelineMap map(m_editor.edits().slices);
    const double t = scale().timeForX(help->pos().x());
    for (const auto& range : m_editor.activity().idleRanges) {
        // The lane's full height counts here, not just the 8-point band that is painted, and both
        // ends are included.
        if (map.clampedOutputTime(range.start) <= t && t <= map.clampedOutputTime(range.end)) {
            QToolTip::showText(help->globalPos(), QStringLiteral("Nothing happens here"), this);
            return true;
        }
    }
    // Takes down a tooltip left from a marker or stretch the pointer has moved off.
    QToolTip::hideText();
    return true;
}

}  // namespace mirovan
