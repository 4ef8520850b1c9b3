/*
 * Edits how the view zooms and moves across the whole project, and manages suggested and recorded
 * zooms in bulk. The controls send their changes to the editor, and refresh reads the project back
 * into them. What is visible, enabled or explained depends on the camera mode, the number of
 * suggestions, the recorded samples and the taps.
 */
#include "editor/inspector/ProjectZoomSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "ui/SegmentedPicker.h"
#include "editor/model/EditorModel.h"
#include "model/project/zoom/RecordedZooms.h"

namespace mirovan {

ProjectZoomSection::ProjectZoomSection(EditorModel& editor, QWidget* parent)
    : InspectorPart(parent), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_modeSection = new InspectorSection({}, this);
    m_mode = new SegmentedPicker("Zooms", {"Timeline", "As Recorded"}, m_modeSection);
    m_mode->onChoose = [this](int index) {
        // Index 0 stands for the blocks and any other index for the recording. refresh maps back
        // the same way, so a mode other than zoomBlocks shows as As Recorded.
        m_editor.editCameraMode(index == 0 ? CameraMode::zoomBlocks : CameraMode::recorded);
    };
    m_modeSection->addRow("Zooms", m_mode);
    layout->addWidget(m_modeSection);

    auto* motion = new InspectorSection("Motion", this);
    m_feel = new QComboBox(motion);
    m_feel->setAccessibleName(QStringLiteral("Feel"));
    m_feel->setToolTip(QStringLiteral("How softly the view moves when zooming and panning"));
    m_feel->addItem(QStringLiteral("Smooth"), int(CameraFeel::cinematic));
    m_feel->addItem(QStringLiteral("Balanced"), int(CameraFeel::balanced));
    m_feel->addItem(QStringLiteral("Snappy"), int(CameraFeel::snappy));
    // activated fires only on a user's choice, so refresh can set the index without causing an
    // edit. The feel comes from the item's data, not its position.
    connect(m_feel, &QComboBox::activated, this,
            [this](int index) { m_editor.editCameraFeel(CameraFeel(m_feel->itemData(index).toInt())); });
    motion->addRow("Feel", m_feel);
    m_blur = new QCheckBox(QStringLiteral("Motion Blur"), motion);
    connect(m_blur, &QCheckBox::toggled, this, [this](bool on) { m_editor.editMotionBlur(on); });
    motion->addRow(m_blur);
    layout->addWidget(motion);

    // The blank title is a placeholder; refresh sets the real one from the number of suggestions.
    m_suggestions = new InspectorSection(" ", this);
    auto* buttons = new QHBoxLayout;
    auto* keep = new QPushButton(QStringLiteral("Keep All"), m_suggestions);
    connect(keep, &QPushButton::clicked, this, [this] { m_editor.zooms().editKeepSuggestedZooms(); });
    auto* remove = new QPushButton(QStringLiteral("Remove All"), m_suggestions);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.zooms().removeSuggestedZooms(); });
    buttons->addWidget(keep);
    buttons->addWidget(remove);
    m_suggestions->addRow(buttons);
    m_suggestions->setFooter("Dashed blocks on the timeline are suggestions placed on your taps. Hover one to keep or "
                             "remove it. Moving or changing one keeps it.");
    layout->addWidget(m_suggestions);

    m_rebuild = new InspectorSection({}, this);
    m_useRecorded = new QPushButton(QStringLiteral("Use Zooms from Recording"), m_rebuild);
    connect(m_useRecorded, &QPushButton::clicked, this, [this] {
        // Builds blocks from the recording's samples, marks them as recorded and puts them in
        // place of the current zooms. The selection is then dropped, since it may name a block
        // that was just replaced.
        const ProjectContent& content = m_editor.content();
        m_editor.zooms().editReplaceZooms(ZoomBlock::markRecorded(
            RecordedZooms::fromSamples(content.log.samples, content.meta.placement, content.meta.duration)));
        m_editor.setSelection(std::nullopt);
    });
    m_suggestAgain = new QPushButton(QStringLiteral("Suggest Zooms Again"), m_rebuild);
    connect(m_suggestAgain, &QPushButton::clicked, this, [this] { m_editor.zooms().suggestZooms(); });
    m_rebuild->addRow(m_useRecorded);
    m_rebuild->addRow(m_suggestAgain);
    layout->addWidget(m_rebuild);
}

bool ProjectZoomSection::hasRecordedZooms() const {
    for (const LiveSample& sample : m_editor.content().log.samples)
        if (sample.zoom > 1.01)
            return true;
    return false;
}

void ProjectZoomSection::refresh() {
    const ProjectEdits& edits = m_editor.edits();
    const bool followsBlocks = edits.cameraMode == CameraMode::zoomBlocks;
    m_mode->setChosen(followsBlocks ? 0 : 1);
    m_modeSection->setFooter(followsBlocks ? "Zooms follow the purple blocks on the timeline."
                                           : "Replays the zooms exactly as you did them while recording.");
    // findData gives -1 for a feel that isn't listed, which leaves the box with nothing chosen.
    m_feel->setCurrentIndex(m_feel->findData(int(edits.look.cameraFeel)));
    {
        // setChecked would otherwise emit toggled on a change and send the value back as an edit.
        const QSignalBlocker quiet(m_blur);
        m_blur->setChecked(edits.motionBlur);
    }
    const int suggested = m_editor.zooms().suggestionCount();
    m_suggestions->setVisible(suggested >= 1);
    m_suggestions->header()->setText(QString::fromStdString(suggestedZoomsHeader(suggested)));
    const bool recorded = hasRecordedZooms();
    m_useRecorded->setVisible(recorded);
    // Suggestions are placed on taps, so the button is disabled when there are none.
    m_suggestAgain->setEnabled(!m_editor.activity().taps.empty());
    m_rebuild->setFooter(recorded ? "Use Zooms from Recording replaces every zoom with the ones you did live. Suggest "
                                    "Zooms Again redoes only the suggestions."
                                  : "Redoes only the suggestions. Zooms you kept stay.");
}

}  // namespace mirovan
