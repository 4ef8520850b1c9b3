/*
 * Keeps one row widget per mask in step with the model and stacks the rows under the summary row.
 * `reload` compares the mask ids with those the rows were made for, reuses, creates or retires
 * rows, refreshes them and then calls `layoutRows`. Positions and the open height come from the
 * shared `MaskRowsMotion`, which this lane only reads. With masks present, `m_ids` and `m_rows`
 * run in parallel; without masks, `m_rows` holds a single placeholder row.
 */
#include "editor/timeline/MaskLane.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/MaskCoverageRow.h"
#include "editor/timeline/MaskRowsMotion.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/TimelineLayout.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {

namespace {

constexpr double kSummaryHeight = MaskCoverageRow::kHeight;

}  // namespace

MaskLane::MaskLane(EditorModel& editor, const MaskRowsMotion& motion, QWidget* parent)
    : LaneWidget(parent),
      m_editor(editor),
      m_motion(motion),
      m_coverage(new MaskCoverageRow(
          editor,
          [&editor](double t) {
              editor.setPlayhead(t);
              editor.masks().addMaskAtPlayhead(MaskStyle::blur);
          },
          this)) {
    // Must run before any layout, since `layoutRows` takes the first row for granted when there
    // are no masks.
    reload();
    // A running follow's progress fills its mask's block.
    const auto followChanged = [this](const auto&) {
        for (TimedBlockTrack* row : m_rows)
            row->refresh(scale());
    };
    m_observers.push_back(observeModel(editor.following().maskTracking(), followChanged));
    m_observers.push_back(observeModel(editor.following().maskWorkingShape(), followChanged));
}

double MaskLane::laneHeight() const {
    if (m_editor.edits().masks.empty())
        return TimelineLayout::maskLaneHeight(0, false);
    // With three masks half open this is 24 + 30 * 3 * 0.5 = 69 points.
    return kSummaryHeight + m_motion.rowsHeight();
}

TimedBlockTrack* MaskLane::makeRow(const Uuid& id) {
    EditorModel& editor = m_editor;
    return new TimedBlockTrack(
        [&editor, id] {
            // The mask is looked up by id on each call, as a pointer or index would go stale when
            // the list changes. A row waiting for deletion may find no mask and then passes null.
            const auto& list = editor.edits().masks;
            auto found = std::find_if(list.begin(), list.end(), [&](const MaskRegion& m) { return m.id == id; });
            return BlockLanes::maskRow(editor, found == list.end() ? nullptr : &*found);
        },
        this);
}

void MaskLane::reload() {
    const auto& masks = m_editor.edits().masks;
    std::vector<Uuid> ids;
    for (const MaskRegion& mask : masks)
        ids.push_back(mask.id);
    // The first test matters on the first load without masks: both id lists are empty and equal,
    // yet the placeholder row has still to be made.
    if (m_rows.empty() || ids != m_ids) {
        // A mask's row is kept through a reorder, so that it can glide to its new place.
        std::map<Uuid, TimedBlockTrack*> kept;
        // The placeholder row has no id, so it never enters `kept` and is retired below once a
        // mask exists.
        if (!m_ids.empty()) {
            for (std::size_t i = 0; i < m_ids.size(); ++i)
                kept.emplace(m_ids[i], m_rows[i]);
        }
        std::vector<TimedBlockTrack*> rows;
        if (ids.empty()) {
            EditorModel& editor = m_editor;
            rows.push_back(new TimedBlockTrack([&editor] { return BlockLanes::maskRow(editor, nullptr); }, this));
        }
        for (const Uuid& id : ids) {
            auto found = kept.find(id);
            if (found != kept.end()) {
                rows.push_back(found->second);
                kept.erase(found);
            } else {
                rows.push_back(makeRow(id));
            }
        }
        // A row may be the one whose menu made this change: it goes once its event ends.
        for (TimedBlockTrack* row : m_rows) {
            if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
                row->hide();
                row->deleteLater();
            }
        }
        m_rows = std::move(rows);
        m_ids = ids;
        // A child widget created after its parent was shown stays hidden until it is shown itself.
        for (TimedBlockTrack* row : m_rows)
            row->show();
    }
    for (TimedBlockTrack* row : m_rows)
        row->refresh(scale());
    m_coverage->refresh(scale());
    layoutRows();
}

void MaskLane::layoutRows() {
    m_coverage->setVisible(!m_ids.empty());
    if (m_ids.empty()) {
        m_rows.front()->setGeometry(0, 0, width(), int(m_rows.front()->laneHeight()));
        return;
    }
    // From here on each row has an id at the same index, which the loop below relies on.
    m_coverage->setGeometry(0, 0, width(), int(kSummaryHeight));
    // The lane's own height clips the rows while they fold away under the summary row.
    const bool shown = m_motion.openness() > 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        TimedBlockTrack* row = m_rows[i];
        row->setVisible(shown);
        const double top = kSummaryHeight + m_motion.rowTop(m_ids[i]);
        row->setGeometry(0, int(std::lround(top)), width(), int(row->laneHeight()));
    }
}

void MaskLane::resizeEvent(QResizeEvent*) { layoutRows(); }

void MaskLane::paintEvent(QPaintEvent*) {
    if (m_ids.empty() || !(m_motion.openness() > 0))
        return;
    // Behind each selected mask's row.
    QPainter painter(this);
    const auto selected = m_editor.selecting().selectedRefs();
    // The top is rounded the same way as in `layoutRows`, so the tint stays level with its row
    // during a glide.
    for (const Uuid& id : m_ids) {
        if (selected.contains(id))
            painter.fillRect(
                QRectF(0, std::lround(kSummaryHeight + m_motion.rowTop(id)), width(), MaskRowsMotion::kRowHeight),
                LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.04));
    }
}

}  // namespace mirovan
