/*
 * Builds the form for one clip slice and wires its controls straight to project edits. The slice
 * is held by id, so each refresh looks it up again in the model's current list. Speed and touch
 * changes go through EditorModel::edit with that id, while splitting works at the playhead and
 * deleting acts on the current selection. refresh() carries the model's state back into the
 * controls.
 */
#include "editor/inspector/SliceInspector.h"

#include <algorithm>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "ui/SegmentedPicker.h"
#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/project/edit/SliceEdits.h"

namespace mirovan {

SliceInspector::SliceInspector(EditorModel& editor, const Uuid& slice, QWidget* parent)
    : BlockInspector(editor, "Clip", "film", LanePalette::clip(), parent), m_slice(slice) {
    auto* speed = new InspectorSection("Speed", this);
    std::vector<std::string> titles;
    for (double rate : kSpeeds)
        titles.push_back(speedTitle(rate));
    m_speeds = new SegmentedPicker("Speed", titles, speed);
    m_speeds->onChoose = [this](int index) {
        // Segment titles were built by walking kSpeeds, so a segment's index is also its kSpeeds
        // index: segment 3 gives speed 2.
        const double rate = kSpeeds[index];
        m_editor.edit(std::nullopt, [&](ProjectEdits& e) { e.slices = SliceEdits::settingSpeed(e.slices, m_slice, rate); });
        refresh();
    };
    speed->addRow(m_speeds);
    addSection(speed);

    auto* actions = new InspectorSection({}, this);
    m_hidesTouches = new QCheckBox(QStringLiteral("Hide Touches"), actions);
    connect(m_hidesTouches, &QCheckBox::toggled, this, [this](bool hides) {
        m_editor.edit(std::nullopt,
                      [&](ProjectEdits& e) { e.slices = SliceEdits::settingHidesPointer(e.slices, m_slice, hides); });
    });
    actions->addRow(m_hidesTouches);
    auto* split = new QPushButton(QStringLiteral("Split at Playhead"), actions);
    connect(split, &QPushButton::clicked, this,
            [this] { m_editor.timing().editSplitSlices(m_editor.timeline().sourceTime(m_editor.playhead().get())); });
    actions->addRow(split);
    m_delete = new QPushButton(QStringLiteral("Delete Part"), actions);
    setDestructive(m_delete);
    connect(m_delete, &QPushButton::clicked, this, [this] { m_editor.selecting().deleteSelection(); });
    actions->addRow(m_delete);
    addSection(actions);
}

QList<QAbstractButton*> SliceInspector::speedButtons() const {
    QList<QAbstractButton*> segments;
    for (int i = 0; i < m_speeds->count(); ++i)
        segments.push_back(m_speeds->segment(i));
    return segments;
}

void SliceInspector::refresh() {
    BlockInspector::refresh();
    const auto& slices = m_editor.edits().slices;
    // The slice can vanish while this form is open, for example after a delete; the controls then
    // keep their last values.
    const auto slice = std::find_if(slices.begin(), slices.end(), [&](const ClipSlice& s) { return s.id == m_slice; });
    if (slice == slices.end())
        return;
    header()->setDetail(rangeText(slice->start, slice->end));
    const auto chosen = std::find(std::begin(kSpeeds), std::end(kSpeeds), slice->speed);
    // The speed is matched exactly. Speed 4 selects segment 4, while a speed outside the list,
    // such as 3, passes -1 instead of an index.
    m_speeds->setChosen(chosen == std::end(kSpeeds) ? -1 : int(chosen - std::begin(kSpeeds)));
    {
        // Without the blocker, setChecked() would emit toggled and its handler would write an edit
        // to the model from inside a refresh.
        const QSignalBlocker quiet(m_hidesTouches);
        m_hidesTouches->setChecked(slice->hidesPointer);
    }
    // Deletion needs at least two slices, so this button can't remove the last one.
    m_delete->setEnabled(slices.size() >= 2);
}

}  // namespace mirovan
