#include "editor/inspector/SliceInspector.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "editor/inspector/InspectorHeader.h"
#include "editor/inspector/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/project/edit/SliceEdits.h"

namespace mirovan {

SliceInspector::SliceInspector(EditorModel& editor, const Uuid& slice, QWidget* parent)
    : BlockInspector(editor, "Clip", "film", LanePalette::clip(), parent), m_slice(slice) {
    auto* speed = new InspectorSection("Speed", this);
    auto* segments = new QWidget(speed);
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_speeds = new QButtonGroup(this);
    m_speeds->setExclusive(false);  // a rate outside the list highlights no segment
    for (int i = 0; i < int(std::size(kSpeeds)); ++i) {
        auto* button = new QPushButton(QString::fromStdString(speedTitle(kSpeeds[i])), segments);
        button->setCheckable(true);
        m_speeds->addButton(button, i);
        row->addWidget(button);
    }
    connect(m_speeds, &QButtonGroup::idClicked, this, [this](int index) {
        const double rate = kSpeeds[index];
        m_editor.edit(std::nullopt, [&](ProjectEdits& e) { e.slices = SliceEdits::settingSpeed(e.slices, m_slice, rate); });
        refresh();
    });
    speed->addRow(segments);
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
            [this] { m_editor.editSplitSlices(m_editor.timeline().sourceTime(m_editor.playhead().get())); });
    actions->addRow(split);
    m_delete = new QPushButton(QStringLiteral("Delete Part"), actions);
    setDestructive(m_delete);
    connect(m_delete, &QPushButton::clicked, this, [this] { m_editor.deleteSelection(); });
    actions->addRow(m_delete);
    addSection(actions);
}

QList<QAbstractButton*> SliceInspector::speedButtons() const { return m_speeds->buttons(); }

void SliceInspector::refresh() {
    BlockInspector::refresh();
    const auto& slices = m_editor.edits().slices;
    const auto slice = std::find_if(slices.begin(), slices.end(), [&](const ClipSlice& s) { return s.id == m_slice; });
    if (slice == slices.end())
        return;
    header()->setDetail(rangeText(slice->start, slice->end));
    for (int i = 0; i < int(std::size(kSpeeds)); ++i)
        m_speeds->button(i)->setChecked(slice->speed == kSpeeds[i]);
    {
        const QSignalBlocker quiet(m_hidesTouches);
        m_hidesTouches->setChecked(slice->hidesPointer);
    }
    m_delete->setEnabled(slices.size() >= 2);
}

}  // namespace mirovan
