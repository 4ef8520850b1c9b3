#pragma once

#include <optional>

#include "ui/InspectorForm.h"
#include "model/project/edit/BlockClipboard.h"

namespace mirovan {

class EditorModel;
class TimeField;

// "Timing": the start, end and duration of one block in edited time, typed as times.
// Hidden while the block has no span on the edited timeline.
class TimingSection : public InspectorPart {
public:
    TimingSection(EditorModel& editor, BlockRef block, QWidget* parent = nullptr);
    void refresh() override;

    TimeField* startField() const { return m_start; }
    TimeField* endField() const { return m_end; }
    TimeField* durationField() const { return m_duration; }

private:
    EditorModel& m_editor;
    BlockRef m_block;
    TimeField* m_start;
    TimeField* m_end;
    TimeField* m_duration;
};

}  // namespace mirovan
