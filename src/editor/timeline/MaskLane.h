#pragma once

#include <vector>

#include "editor/timeline/LaneWidget.h"
#include "platform/core/Signal.h"
#include "platform/core/Uuid.h"

namespace mirovan {

class EditorModel;
class MaskCoverageRow;
class MaskRowsMotion;
class TimedBlockTrack;

// The masks lane: the empty lane without masks; otherwise the summary row
// (`MaskCoverageRow`), followed (unless collapsed) by one row of timed blocks per mask,
// which stand where `MaskRowsMotion` puts them while collapsing or reordering springs.
class MaskLane : public LaneWidget {
public:
    MaskLane(EditorModel& editor, const MaskRowsMotion& motion, QWidget* parent = nullptr);

    double laneHeight() const override;
    const std::vector<TimedBlockTrack*>& rows() const { return m_rows; }
    MaskCoverageRow& coverageRow() const { return *m_coverage; }

protected:
    void reload() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutRows();
    TimedBlockTrack* makeRow(const Uuid& id);

    EditorModel& m_editor;
    const MaskRowsMotion& m_motion;
    std::vector<Uuid> m_ids;  // the masks the rows were made for; empty: the empty lane
    std::vector<TimedBlockTrack*> m_rows;
    MaskCoverageRow* m_coverage;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
