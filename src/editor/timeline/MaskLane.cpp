#include "editor/timeline/MaskLane.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/TimelineLayout.h"
#include "editor/timeline/TimelineMap.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {

namespace {

constexpr double kSummaryHeight = 24;

}  // namespace

MaskLane::MaskLane(EditorModel& editor, QWidget* parent) : LaneWidget(parent), m_editor(editor) {
    reload();
    // A running follow's progress fills its mask's block.
    const auto followChanged = [this](const auto&) {
        for (TimedBlockTrack* row : m_rows)
            row->refresh(scale());
    };
    m_observers.push_back(observeModel(editor.maskTracking(), followChanged));
    m_observers.push_back(observeModel(editor.maskWorkingShape, followChanged));
}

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
    const QColor barColor = LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.14);
    const double ratio = pixelRatioOf(painter);
    for (const MaskRegion& mask : m_editor.edits().masks) {
        const double s = map.clampedOutputTime(mask.start);
        const double e = std::max(s, map.clampedOutputTime(mask.end));
        // Whole points keep antialiasing to the rounded ends.
        const QRect bar =
            snappedToPoints(QRectF(s * pps + scale().inset, kSummaryHeight / 2 - 2, std::max(4.0, (e - s) * pps), 4));
        painter.drawImage(bar.topLeft(), barPicture(bar.size(), barColor, ratio));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::check());
    for (const MaskRegion& mask : m_editor.edits().masks) {
        for (double check : MaskTrack::guessStarts(mask)) {
            const double x = map.clampedOutputTime(check) * pps + scale().inset - 3.5;
            painter.drawEllipse(QRectF(x, kSummaryHeight / 2 - 3.5, 7, 7));
        }
    }
}

const QImage& MaskLane::barPicture(const QSize& size, const QColor& color, double pixelRatio) {
    const BarKey key{size.width(), color.rgba(), pixelRatio};
    auto found = m_bars.find(key);
    if (found == m_bars.end()) {
        // Enough for every bar width shown at once; a zoom that changes them all starts over.
        if (m_bars.size() >= 64)
            m_bars.clear();
        QImage bar = paintedPicture(size, pixelRatio, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(QPointF(), QSizeF(size)), 2, 2);
        });
        found = m_bars.emplace(key, std::move(bar)).first;
    }
    return found->second;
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
