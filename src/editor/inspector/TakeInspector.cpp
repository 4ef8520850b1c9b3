/*
 * Shows one camera take and offers to redo or delete it. The take is kept by id and looked up
 * again in the model on each refresh, since the list may have changed. Retaking and timing edits
 * address the stored id, whereas deleting acts on the editor's current selection.
 */
#include "editor/inspector/TakeInspector.h"

#include <QLabel>
#include <QPushButton>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/inspector/TimingSection.h"
#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {

TakeInspector::TakeInspector(EditorModel& editor, const Uuid& take, QWidget* parent)
    : BlockInspector(editor, "Camera Take", "person.wave.2.fill", LanePalette::camera(), parent), m_take(take) {
    auto* holds = new InspectorSection("Take", this);
    m_voice = plainLabel(std::string(), holds);
    m_voice->setAlignment(Qt::AlignRight);
    m_recorded = plainLabel(std::string(), holds);
    m_recorded->setAlignment(Qt::AlignRight);
    holds->addRow("Voice", m_voice);
    holds->addRow("Recorded", m_recorded);
    holds->setFooter("The take plays your camera in the bubble and your voice through the Mic settings. Music goes "
                     "quieter under it. Drag its edges to trim.");
    addSection(holds);
    // The section gets its own reference to the take and edits its times independently of the
    // labels above.
    addSection(new TimingSection(editor, {BlockKind::take, take}, this));

    auto* actions = new InspectorSection({}, this);
    auto* again = new QPushButton(QStringLiteral("Record Again"), actions);
    connect(again, &QPushButton::clicked, this, [this] { m_editor.takes().retake(m_take); });
    auto* settings = new QPushButton(QStringLiteral("Camera Settings\u2026"), actions);
    // This moves the selection from the take to the camera as a whole.
    connect(settings, &QPushButton::clicked, this, [this] { m_editor.setSelection(EditorSelection::webcam()); });
    auto* remove = new QPushButton(QStringLiteral("Delete Take"), actions);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.selecting().deleteSelection(); });
    actions->addRow(again);
    actions->addRow(settings);
    actions->addRow(remove);
    addSection(actions);
}

void TakeInspector::refresh() {
    BlockInspector::refresh();
    const auto& takes = m_editor.edits().cameraTakes;
    const auto take = std::find_if(takes.begin(), takes.end(), [&](const CameraTake& t) { return t.id == m_take; });
    // When the take no longer exists, the labels keep their last texts.
    if (take == takes.end())
        return;
    // The header span comes from length and the Recorded row from duration, which are separate
    // values: start 10, length 4 and duration 6 give a span of 10 to 14 and 6 seconds recorded.
    header()->setDetail(spanText(take->start, take->start + take->length));
    m_voice->setText(take->voice ? QStringLiteral("Recorded") : QStringLiteral("None"));
    m_recorded->setText(QString::fromStdString(formatClock(take->duration)));
}

}  // namespace mirovan
