#include "editor/timeline/MaskLane.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/TimelineLayout.h"
#include "editor/timeline/TimelineMap.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {

namespace {

constexpr double kSummaryHeight = 24;

}  // namespace

MaskLane::MaskLane(EditorModel& editor, QWidget* parent) : LaneWidget(parent), m_editor(editor) { reload(); }

double MaskLane::laneHeight() const {
    return TimelineLayout::maskLaneHeight(m_editor.edits().masks.size(), m_editor.masksCollapsed);
}

void MaskLane::reload() {
    const auto& masks = m_editor.edits().masks;
    std::vector<Uuid> ids;
    for (const MaskRegion& mask : masks)
        ids.push_back(mask.id);
    const bool rebuild = m_rows.empty() || ids != m_ids;
    if (rebuild) {
        // A row may be the one whose menu made this change: it goes once its event ends.
        for (TimedBlockTrack* row : m_rows) {
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
        m_ids = ids;
        EditorModel& editor = m_editor;
        if (ids.empty()) {
            m_rows.push_back(new TimedBlockTrack([&editor] { return BlockLanes::maskRow(editor, nullptr); }, this));
        }
        for (const Uuid& id : ids) {
            m_rows.push_back(new TimedBlockTrack(
                [&editor, id] {
                    const auto& list = editor.edits().masks;
                    auto found = std::find_if(list.begin(), list.end(), [&](const MaskRegion& m) { return m.id == id; });
                    return BlockLanes::maskRow(editor, found == list.end() ? nullptr : &*found);
                },
                this));
        }
        for (TimedBlockTrack* row : m_rows)
            row->show();
    }
    for (TimedBlockTrack* row : m_rows)
        row->refresh(scale());
    layoutRows();
}

void MaskLane::layoutRows() {
    if (m_ids.empty()) {
        m_rows.front()->setGeometry(0, 0, width(), int(m_rows.front()->laneHeight()));
        return;
    }
    const bool collapsed = m_editor.masksCollapsed;
    double y = kSummaryHeight;
    for (TimedBlockTrack* row : m_rows) {
        row->setVisible(!collapsed);
        row->setGeometry(0, int(y), width(), int(row->laneHeight()));
        y += row->laneHeight();
    }
}

void MaskLane::resizeEvent(QResizeEvent*) { layoutRows(); }

void MaskLane::paintEvent(QPaintEvent*) {
    if (m_ids.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TimelineMap map(m_editor.edits().slices);
    const double pps = scale().pointsPerSecond;
    const auto selected = m_editor.selectedRefs();
    if (!m_editor.masksCollapsed) {
        double y = kSummaryHeight;
        for (const Uuid& id : m_ids) {
            if (selected.contains(id))
                painter.fillRect(QRectF(0, y, width(), 30), LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.04));
            y += 30;
        }
    }
    painter.setPen(Qt::NoPen);
    for (const MaskRegion& mask : m_editor.edits().masks) {
        const double s = map.clampedOutputTime(mask.start);
        const double e = std::max(s, map.clampedOutputTime(mask.end));
        painter.setBrush(LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.14));
        // Whole points keep antialiasing to the rounded ends.
        painter.drawRoundedRect(
            snappedToPoints(QRectF(s * pps + scale().inset, kSummaryHeight / 2 - 2, std::max(4.0, (e - s) * pps), 4)),
            2, 2);
    }
    painter.setBrush(LanePalette::check());
    for (const MaskRegion& mask : m_editor.edits().masks) {
        for (double check : MaskTrack::guessStarts(mask)) {
            const double x = map.clampedOutputTime(check) * pps + scale().inset - 3.5;
            painter.drawEllipse(QRectF(x, kSummaryHeight / 2 - 3.5, 7, 7));
        }
    }
}

void MaskLane::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_ids.empty() && event->button() == Qt::LeftButton && event->position().y() < kSummaryHeight)
        BlockLanes::seek(m_editor, std::min(m_editor.outputDuration(), std::max(0.0, scale().timeForX(event->position().x()))));
}

void MaskLane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_ids.empty() || event->position().y() >= kSummaryHeight)
        return;
    const TimelineMap map(m_editor.edits().slices);
    const double t = std::min(m_editor.outputDuration(), std::max(0.0, scale().timeForX(event->position().x())));
    for (const MaskRegion& mask : m_editor.edits().masks) {
        const double s = map.clampedOutputTime(mask.start);
        if (s <= t && t <= std::max(s, map.clampedOutputTime(mask.end)))
            return;
    }
    m_editor.setPlayhead(t);
    m_editor.addMaskAtPlayhead(MaskStyle::blur);
}

}  // namespace mirovan
