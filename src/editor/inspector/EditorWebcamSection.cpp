/*
 * Shows the camera bubble as it stands at the playhead and turns each change of a control into a
 * model edit. The handlers all go through `changeBubble`, which gives the edit the bubble before
 * and after the change. `refresh` reads the bubble at the playhead back into the controls, so it
 * has to run again when the playhead or the bubble changes.
 */
#include "editor/inspector/EditorWebcamSection.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/ValueSlider.h"
#include "ui/WebcamPickers.h"
#include "editor/inspector/WebcamBubbleChange.h"
#include "editor/model/EditorModel.h"

namespace mirovan {
namespace {

QCheckBox* flipSwitch(const char* title, QWidget* parent) { return new QCheckBox(QString::fromUtf8(title), parent); }

}  // namespace

EditorWebcamSection::EditorWebcamSection(EditorModel& editor, QWidget* parent)
    : InspectorPart(parent), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Camera", this);

    m_visible = flipSwitch("Show Camera", section);
    connect(m_visible, &QCheckBox::toggled, this,
            [this](bool on) { changeBubble([on](WebcamBubble& b) { b.isVisible = on; }, std::nullopt); });
    section->addRow(m_visible);

    // The picker is given a getter instead of a value, so each read asks for the bubble at the
    // playhead of that moment.
    m_shape = new WebcamShapePicker(
        [this] { return m_editor.webcamCues().webcamBubbleAtPlayhead().shape; },
        [this](WebcamShape shape) { changeBubble([shape](WebcamBubble& b) { b.shape = shape; }, std::nullopt); },
        section);
    section->addRow(m_shape);

    // The picker hands back a whole bubble; only its style counts.
    m_style = new WebcamStylePicker([this] { return m_editor.webcamCues().webcamBubbleAtPlayhead(); },
                                    [this](const WebcamBubble& chosen) {
                                        // Size and visibility are not copied from `chosen`, so
                                        // they stay as they are at the playhead. Capturing
                                        // `chosen` by reference works because `changeBubble` runs
                                        // the callback before it returns.
                                        changeBubble(
                                            [&chosen](WebcamBubble& b) {
                                                b.shape = chosen.shape;
                                                b.mirrors = chosen.mirrors;
                                                b.hasBorder = chosen.hasBorder;
                                                b.hasShadow = chosen.hasShadow;
                                                b.shrinksOnZoom = chosen.shrinksOnZoom;
                                            },
                                            std::nullopt);
                                    },
                                    section);
    section->addRow(m_style);

    m_size = new ValueSlider(0.15, 0.5, section);
    m_size->setAccessibleName(QStringLiteral("Size"));
    m_size->onChange = [this](double size) {
        // The size is the one change made under a key; the switches and pickers pass nullopt.
        changeBubble([size](WebcamBubble& b) { b.size = size; }, std::string("webcam-size"));
    };
    section->addRow("Size", m_size);

    m_mirror = flipSwitch("Mirror", section);
    connect(m_mirror, &QCheckBox::toggled, this,
            [this](bool on) { changeBubble([on](WebcamBubble& b) { b.mirrors = on; }, std::nullopt); });
    section->addRow(m_mirror);
    m_shrinks = flipSwitch("Shrink During Zooms", section);
    connect(m_shrinks, &QCheckBox::toggled, this,
            [this](bool on) { changeBubble([on](WebcamBubble& b) { b.shrinksOnZoom = on; }, std::nullopt); });
    section->addRow(m_shrinks);

    section->setFooter(
        "Drag the camera in the preview to place it. It snaps to the corners and the middle. Use the Camera track to hide it or fill the frame for a while.");
    layout->addWidget(section);
}

// Applies `change` to a copy of the bubble at the playhead, then passes both copies to
// `changeWebcamBubble` within one edit, along with the playhead as source time `s` and timeline
// time `t`. The edit's lambda holds locals and parameters by reference, so it must run before this
// method returns.
void EditorWebcamSection::changeBubble(const std::function<void(WebcamBubble&)>& change,
                                       const std::optional<std::string>& key) {
    const double t = m_editor.playhead().get();
    const double s = m_editor.timeline().sourceTime(t);
    const WebcamBubble before = m_editor.webcamCues().webcamBubbleAtPlayhead();
    WebcamBubble after = before;
    change(after);
    m_editor.edit(key, [&](ProjectEdits& e) { changeWebcamBubble(e, before, after, s, t); });
}

void EditorWebcamSection::refresh() {
    const WebcamBubble bubble = m_editor.webcamCues().webcamBubbleAtPlayhead();
    // Without the blockers, a `setChecked` that alters a switch would call `changeBubble` and make
    // an edit out of a refresh. They last to the end of the method and so cover the three calls
    // below.
    const QSignalBlocker quiet1(m_visible), quiet2(m_mirror), quiet3(m_shrinks);
    m_visible->setChecked(bubble.isVisible);
    m_shape->refresh();
    m_style->refresh();
    m_size->setValue(bubble.size);
    m_mirror->setChecked(bubble.mirrors);
    m_shrinks->setChecked(bubble.shrinksOnZoom);
}

}  // namespace mirovan
