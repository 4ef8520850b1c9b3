#include "editor/inspector/TimingSection.h"

#include <QVBoxLayout>

#include "editor/inspector/TimeField.h"
#include "editor/model/EditorModel.h"

namespace mirovan {

void setBlockTiming(EditorModel& editor, const BlockRef& block, std::optional<double> start,
                    std::optional<double> end, std::optional<double> duration) {
    const auto range = editor.timing().outputRange(block);
    if (!range)
        return;
    const double length = editor.outputDuration();
    double t = std::min(std::max(0.0, start.value_or(range->first)), length);
    double newEnd = duration ? t + *duration : end ? *end : start ? range->second - range->first + t : range->second;
    if (!(newEnd > t))
        newEnd = t;
    newEnd = std::min(newEnd, length);
    if (block.kind != BlockKind::take) {  // takes are placed in edited time
        const EditTimeline cut = editor.timeline();
        t = cut.sourceTime(t);
        newEnd = cut.sourceTime(newEnd);
    }
    editor.timing().moveBlock(block, start && !end && !duration, t, newEnd);
}

TimingSection::TimingSection(EditorModel& editor, BlockRef block, QWidget* parent)
    : InspectorPart(parent), m_editor(editor), m_block(block) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Timing", this);
    // Each field commits to this block, even when the selection has moved on meanwhile.
    m_start = new TimeField("Start", [this](double t) { setBlockTiming(m_editor, m_block, t, {}, {}); }, section);
    m_end = new TimeField("End", [this](double t) { setBlockTiming(m_editor, m_block, {}, t, {}); }, section);
    m_duration = new TimeField("Duration", [this](double t) { setBlockTiming(m_editor, m_block, {}, {}, t); }, section);
    section->addRow("Start", m_start);
    section->addRow("End", m_end);
    section->addRow("Duration", m_duration);
    section->setFooter("Type a time like 1.25 or 0:01.25. Press / to play just this part.");
    layout->addWidget(section);
}

void TimingSection::refresh() {
    const auto range = m_editor.timing().outputRange(m_block);
    setVisible(range.has_value());
    if (!range)
        return;
    m_start->setValue(range->first);
    m_end->setValue(range->second);
    m_duration->setValue(range->second - range->first);
}

}  // namespace mirovan
