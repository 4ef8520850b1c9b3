/*
 * Edits one block's span through three time fields. A committed field goes to the model's timing
 * editor, and refresh() reads the resulting range back, so the fields show what the model settled
 * on.
 */
#include "editor/inspector/TimingSection.h"

#include <QVBoxLayout>

#include "editor/inspector/TimeField.h"
#include "editor/model/EditorModel.h"

namespace mirovan {

TimingSection::TimingSection(EditorModel& editor, BlockRef block, QWidget* parent)
    : InspectorPart(parent), m_editor(editor), m_block(block) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Timing", this);
    // Each field commits to this block, even when the selection has moved on meanwhile.
    m_start = new TimeField(
        "Start", [this](double t) { m_editor.timing().setSelectionTiming(m_block, t, {}, {}); }, section);
    // Each field fills just its own argument and leaves the other two empty, so the model can tell
    // which of the three was typed.
    m_end = new TimeField(
        "End", [this](double t) { m_editor.timing().setSelectionTiming(m_block, {}, t, {}); }, section);
    m_duration = new TimeField(
        "Duration", [this](double t) { m_editor.timing().setSelectionTiming(m_block, {}, {}, t); }, section);
    section->addRow("Start", m_start);
    section->addRow("End", m_end);
    section->addRow("Duration", m_duration);
    section->setFooter("Type a time like 1.25 or 0:01.25. Press / to play just this part.");
    layout->addWidget(section);
}

void TimingSection::refresh() {
    const auto range = m_editor.timing().outputRange(m_block);
    // Visibility is set before the early return, so the section hides without a range and
    // reappears once there is one.
    setVisible(range.has_value());
    if (!range)
        return;
    m_start->setValue(range->first);
    m_end->setValue(range->second);
    // The duration is derived, not stored: 2.5 to 4 shows 1.5.
    m_duration->setValue(range->second - range->first);
}

}  // namespace mirovan
