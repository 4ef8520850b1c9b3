/*
 * Holds two camera forms: one for a single layout cue and one for the camera as a whole. The cue
 * form finds its cue by id on each refresh and derives its header, picker and footer from the
 * cue's mode. The camera form adds new cues at the playhead through the model.
 */
#include "editor/inspector/WebcamCueInspector.h"

#include <QPushButton>

#include "editor/inspector/EditorWebcamSection.h"
#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "ui/SegmentedPicker.h"
#include "editor/inspector/TimingSection.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {
namespace {

struct ModeTexts {
    const char* symbol;
    const char* name;
    const char* footer;
};

// Any mode other than hidden gets the fullscreen texts, so a further mode would need its own
// branch here.
ModeTexts textsOf(WebcamMode mode) {
    if (mode == WebcamMode::hidden)
        return {"person.crop.circle.badge.xmark", "Hidden", "The camera shrinks away here and comes back after."};
    return {"person.crop.rectangle", "Fullscreen",
            "The camera grows to fill the frame here, then goes back to its spot."};
}

}  // namespace

// The title and the hidden symbol are placeholders until refresh() sets the header from the cue's
// real mode.
WebcamCueInspector::WebcamCueInspector(EditorModel& editor, const Uuid& cue, QWidget* parent)
    : BlockInspector(editor, "Camera", textsOf(WebcamMode::hidden).symbol, LanePalette::camera(), parent), m_cue(cue) {
    m_layoutSection = new InspectorSection("Layout", this);
    // The order of these titles must match the values of WebcamMode, because the segment index is
    // cast to a mode on a choice and the mode back to an index in refresh().
    m_layout = new SegmentedPicker("Layout", {"Hidden", "Fullscreen"}, m_layoutSection);
    m_layout->onChoose = [this](int index) {
        const auto mode = WebcamMode(index);
        m_editor.edit(std::nullopt, [&](ProjectEdits& e) { EditorWebcamCues::setWebcamCueMode(e, m_cue, mode); });
    };
    m_layoutSection->addRow(m_layout);
    addSection(m_layoutSection);
    addSection(new TimingSection(editor, {BlockKind::webcamCue, cue}, this));
    auto* actions = new InspectorSection({}, this);
    auto* remove = new QPushButton(QStringLiteral("Delete Layout"), actions);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.selecting().deleteSelection(); });
    actions->addRow(remove);
    addSection(actions);
}

void WebcamCueInspector::refresh() {
    BlockInspector::refresh();
    const auto& cues = m_editor.edits().webcamCues;
    const auto cue = std::find_if(cues.begin(), cues.end(), [&](const WebcamCue& c) { return c.id == m_cue; });
    // A cue that has been removed leaves the form as it was.
    if (cue == cues.end())
        return;
    const ModeTexts texts = textsOf(cue->mode);
    const EditTimeline cut = m_editor.timeline();
    // The cue's times are converted to edited time for the header, with the clamped variant used
    // for both ends.
    header()->setContent(std::string("Camera ") + texts.name, texts.symbol, LanePalette::camera(),
                         spanText(cut.clampedOutputTime(cue->start), cut.clampedOutputTime(cue->end)));
    m_layout->setChosen(int(cue->mode));
    m_layoutSection->setFooter(texts.footer);
}

WebcamInspector::WebcamInspector(EditorModel& editor, QWidget* parent)
    : BlockInspector(editor, "Camera", "person.crop.circle", LanePalette::camera(), parent) {
    addSection(new EditorWebcamSection(editor, this));
    auto* layouts = new InspectorSection("Layouts", this);
    auto* hide = new QPushButton(QStringLiteral("Hide Camera from Playhead"), layouts);
    // The playhead position is passed on unconverted, unlike the slice split, which maps it to
    // source time first.
    connect(hide, &QPushButton::clicked, this,
            [this] { m_editor.webcamCues().addWebcamCue(WebcamMode::hidden, m_editor.playhead().get()); });
    auto* fill = new QPushButton(QStringLiteral("Fill the Frame from Playhead"), layouts);
    connect(fill, &QPushButton::clicked, this,
            [this] { m_editor.webcamCues().addWebcamCue(WebcamMode::fullscreen, m_editor.playhead().get()); });
    layouts->addRow(hide);
    layouts->addRow(fill);
    addSection(layouts);
}

void WebcamInspector::refresh() {
    BlockInspector::refresh();
    // The detail depends on the project-wide visibility flag alone; individual layout cues don't
    // enter into it.
    header()->setDetail(m_editor.edits().webcam.isVisible ? "On every frame" : "Hidden");
}

}  // namespace mirovan
