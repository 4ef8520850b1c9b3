/*
 * Builds the panel for one zoom block, which it holds only by id. The constructor lays out the
 * rows and wires each control to a change in the project's edits, mostly through updateZoom.
 * refresh runs the other way: it looks the block up again and writes its values into the controls,
 * so the edits stay the only record of the zoom's state.
 */
#include "editor/inspector/ZoomInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "ui/SegmentedPicker.h"
#include "editor/inspector/TimingSection.h"
#include "ui/ValueSlider.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/look/CanvasAspectTitle.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

const char* transitionFooter(ZoomTransition transition) {
    switch (transition) {
    case ZoomTransition::natural: return "Eases in and out cleanly, like zooming the canvas yourself.";
    case ZoomTransition::smooth: return "Glides with the project's camera feel and optional motion blur.";
    case ZoomTransition::cut: return "Jumps straight in and out, with no glide or motion blur.";
    }
    // Reached only by a value outside the cases above, as each of them returns; the footer is then
    // empty.
    return "";
}

}  // namespace

ZoomInspector::ZoomInspector(EditorModel& editor, const Uuid& zoom, QWidget* parent)
    : BlockInspector(editor, "Zoom", "plus.magnifyingglass", LanePalette::zoom(), parent), m_zoom(zoom) {
    auto* aim = new InspectorSection("Aim", this);
    m_aim = new SegmentedPicker("Aim", {"Taps", "Frame"}, aim);
    // Choosing "Taps" hands the whole re-aiming to the editor, while "Frame" only sets the manual
    // flag and leaves the rest of the block as it is. The segment order has to agree with the 1
    // and 0 that refresh passes to setChosen.
    m_aim->onChoose = [this](int index) {
        if (index == 0)
            m_editor.zooms().aimZoomAtTaps(m_zoom);
        else
            updateZoom(std::nullopt, [](ZoomBlock& z) { z.isManual = true; });
    };
    aim->addRow(m_aim);
    m_aimHelp = secondaryLabel({}, aim);
    m_aimHelp->setFont(captionFont());
    aim->addRow(m_aimHelp);
    addSection(aim);

    auto* amount = new InspectorSection("Amount", this);
    m_amount = new ValueSlider(1.2, 3.0, amount);
    m_amount->setAccessibleName(QStringLiteral("Zoom"));
    // The key is built from the zoom's id, so all slider changes to this zoom share one key and
    // differ from those of another zoom. Presets and pickers pass no key.
    m_amount->onChange = [this](double value) {
        updateZoom("zoom-" + m_zoom.text(), [value](ZoomBlock& z) {
            z.zoom = value;
            z.origin = ZoomOrigin::edited;
        });
    };
    amount->addRow("Zoom", m_amount);
    auto* presets = new QHBoxLayout;
    for (double preset : kPresets) {
        auto* button = new QPushButton(QString::fromStdString(zoomAmountText(preset)), amount);
        // The preset is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, preset] {
            updateZoom(std::nullopt, [preset](ZoomBlock& z) {
                z.zoom = preset;
                z.origin = ZoomOrigin::edited;
            });
            // Brings the slider, the tinted button, the amount text and the limit note in line
            // with the preset just written.
            refresh();
        });
        presets->addWidget(button);
        // Buttons are stored in the order of kPresets; refresh uses one index for both lists.
        m_presets.push_back(button);
    }
    presets->addStretch(1);
    m_amountText = secondaryLabel({}, amount);
    presets->addWidget(m_amountText);
    amount->addRow(presets);
    m_limitNote = secondaryLabel({}, amount);
    m_limitNote->setFont(captionFont());
    amount->addRow(m_limitNote);
    addSection(amount);

    m_transitionSection = new InspectorSection("Transition", this);
    m_transition = new SegmentedPicker("Transition", {"Natural", "Smooth", "Cut"}, m_transitionSection);
    m_transition->onChoose = [this](int index) {
        // The index is cast straight to the enum and refresh casts it back, so the three labels
        // must stay in the order of the enumerators' values.
        const auto transition = ZoomTransition(index);
        updateZoom(std::nullopt, [transition](ZoomBlock& z) { z.transition = transition; });
    };
    m_transitionSection->addRow(m_transition);
    addSection(m_transitionSection);

    addSection(new TimingSection(editor, {BlockKind::zoom, zoom}, this));

    auto* actions = new InspectorSection({}, this);
    m_reaim = new QPushButton(QStringLiteral("Aim at Taps Again"), actions);
    connect(m_reaim, &QPushButton::clicked, this, [this] { m_editor.zooms().aimZoomAtTaps(m_zoom); });
    auto* remove = new QPushButton(QStringLiteral("Delete Zoom"), actions);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.selecting().deleteSelection(); });
    actions->addRow(m_reaim);
    actions->addRow(remove);
    addSection(actions);
}

void ZoomInspector::updateZoom(const std::optional<std::string>& key, const std::function<void(ZoomBlock&)>& change) {
    m_editor.edit(key, [&](ProjectEdits& e) { EditorZooms::updateZoom(e, m_zoom, change); });
}

void ZoomInspector::refresh() {
    // The base class refreshes first, and does so even when the zoom is no longer found.
    BlockInspector::refresh();
    const auto& zooms = m_editor.edits().zooms;
    const auto zoom = std::find_if(zooms.begin(), zooms.end(), [&](const ZoomBlock& z) { return z.id == m_zoom; });
    // Without its block the panel has nothing to show, so the controls keep their last values.
    if (zoom == zooms.end())
        return;
    // The block's times are in recording time; the header shows where they fall after cuts and
    // speed changes.
    const EditTimeline cut = m_editor.timeline();
    header()->setDetail(spanText(cut.clampedOutputTime(zoom->start), cut.clampedOutputTime(zoom->end)));
    m_aim->setChosen(zoom->isManual ? 1 : 0);
    m_aimHelp->setText(zoom->isManual ? QStringLiteral("Stays on the frame you set. Drag it in the preview, pull a "
                                                       "corner to zoom.")
                                      : QStringLiteral("Leans toward the taps in this part, like a lens. Drag the "
                                                       "frame in the preview to set it yourself."));
    m_amount->setValue(zoom->zoom);
    // A preset counts as chosen within 0.05: 1.96 tints the 2.0 button, 2.06 tints none. The
    // presets lie 0.5 apart, so no more than one can match.
    for (size_t i = 0; i < m_presets.size(); ++i)
        setTinted(m_presets[i], std::fabs(zoom->zoom - kPresets[i]) <= 0.05);
    m_amountText->setText(QString::fromStdString(zoomAmountText(zoom->zoom)));
    // Until the editor has a renderer, the amount's own top is the only limit.
    const double limit = m_editor.zoomLimit().value_or(kZoomLimitWithoutRenderer);
    // The 0.01 of slack keeps rounding from raising the note: with a limit of 2.4, 2.405 shows
    // nothing and 2.42 does.
    const bool beyond = zoom->zoom > limit + 0.01;
    m_limitNote->setVisible(beyond);
    if (beyond)
        m_limitNote->setText(QString::fromStdString("In " + std::string(canvasAspectTitle(m_editor.edits().aspect)) + " the zoom stops at " +
                                                    formatFixed(limit, 1) + "\u00D7 so the phone screen isn't cut off."));
    m_transition->setChosen(int(zoom->transition));
    m_transitionSection->setFooter(transitionFooter(zoom->transition));
    // Only a manual zoom can be sent back to the taps; otherwise it follows them already.
    m_reaim->setEnabled(zoom->isManual);
}

}  // namespace mirovan
