#include "editor/inspector/MaskInspector.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/inspector/MaskMotionSection.h"
#include "editor/model/MaskUpdate.h"
#include "ui/SegmentedPicker.h"
#include "editor/inspector/SmartMaskDownloadCard.h"
#include "editor/inspector/TimingSection.h"
#include "ui/ValueSlider.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {

MaskStyleTexts MaskStyleTexts::of(MaskStyle style) {
    switch (style) {
    case MaskStyle::blur: return {"Blur", "drop", "Softens what's inside the frame.", "Blur", LanePalette::blur()};
    case MaskStyle::pixelate:
        return {"Pixelate", "square.grid.3x3", "Turns what's inside the frame into large squares.", "Block Size",
                LanePalette::pixelate()};
    case MaskStyle::redact:
        return {"Redact", "rectangle.fill",
                "Covers the frame with a solid block. Nothing shows through, best for passwords and personal data.", "",
                LanePalette::redact()};
    case MaskStyle::highlight:
        return {"Spotlight", "scope", "Dims everything around the frame to point at it.", "Dimming",
                LanePalette::highlight()};
    }
    return {};
}

MaskInspector::MaskInspector(EditorModel& editor, const Uuid& mask, QWidget* parent)
    : BlockInspector(editor, "Blur", "drop", LanePalette::blur(), parent), m_mask(mask) {
    const std::string key = "mask-" + mask.text();

    // A mask added as a plain frame while the models were missing offers them here.
    if (SmartMaskSetup* setup = editor.services().smartMaskSetup.get()) {
        m_offer = new InspectorSection({}, this);
        m_offerCard = new SmartMaskDownloadCard(
            *setup,
            SmartMaskDownloadCard::Ready{"Pick Object\u2026", [&editor, mask] { editor.picking().repickMask(mask); }},
            {}, [&editor] { editor.following().setSmartMaskOffer(std::nullopt); }, m_offer);
        m_offer->addRow(m_offerCard);
        addSection(m_offer);
    }

    m_effectSection = new InspectorSection("Effect", this);
    std::vector<std::string> titles;
    for (MaskStyle style : {MaskStyle::blur, MaskStyle::pixelate, MaskStyle::redact, MaskStyle::highlight})
        titles.push_back(MaskStyleTexts::of(style).title);
    m_effect = new SegmentedPicker("Effect", titles, m_effectSection);
    m_effect->onChoose = [this](int index) {
        updateMask(std::nullopt, [index](MaskRegion& m) { m.style = MaskStyle(index); });
    };
    m_effectSection->addRow(m_effect);
    addSection(m_effectSection);

    auto* shape = new InspectorSection("Shape", this);
    m_strength = new ValueSlider(0, 1, shape);
    m_strength->onChange = [this, key](double value) { updateMask(key, [value](MaskRegion& m) { m.strength = value; }); };
    m_strengthLabel = plainLabel(QString(), shape);
    shape->addRow(m_strengthLabel);
    shape->addRow(m_strength);
    m_softEdge = new QCheckBox(QStringLiteral("Soft Edge"), shape);
    connect(m_softEdge, &QCheckBox::toggled, this,
            [this, key](bool on) { updateMask(key, [on](MaskRegion& m) { m.softEdge = on; }); });
    shape->addRow(m_softEdge);
    m_roundness = new ValueSlider(0, 1, shape);
    m_roundness->setAccessibleName(QStringLiteral("Roundness"));
    m_roundness->onChange = [this, key](double value) { updateMask(key, [value](MaskRegion& m) { m.roundness = value; }); };
    m_roundnessLabel = plainLabel(QStringLiteral("Roundness"), shape);
    shape->addRow(m_roundnessLabel);
    shape->addRow(m_roundness);
    addSection(shape);

    auto* animation = new InspectorSection("Animation", this);
    m_transition = new SegmentedPicker("Animation", {"None", "Fade", "Grow"}, animation);
    m_transition->onChoose = [this](int index) {
        updateMask(std::nullopt, [index](MaskRegion& m) { m.transition = MaskTransition(index); });
    };
    animation->addRow(m_transition);
    animation->setFooter("How the mask appears and goes away.");
    addSection(animation);

    m_motion = new MaskMotionSection(editor, mask, this);
    addSection(m_motion);
    addSection(new TimingSection(editor, {BlockKind::mask, mask}, this));

    auto* last = new InspectorSection({}, this);
    m_help = secondaryLabel({}, last);
    m_help->setFont(captionFont());
    last->addRow(m_help);
    auto* remove = new QPushButton(QStringLiteral("Delete Mask"), last);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.selecting().deleteSelection(); });
    last->addRow(remove);
    addSection(last);
}

void MaskInspector::updateMask(const std::optional<std::string>& key, const std::function<void(MaskRegion&)>& change) {
    m_editor.edit(key, [&](ProjectEdits& e) { mirovan::updateMask(e, m_mask, change); });
}

void MaskInspector::refresh() {
    BlockInspector::refresh();
    const auto& masks = m_editor.edits().masks;
    const auto mask = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == m_mask; });
    if (mask == masks.end())
        return;
    const MaskStyleTexts texts = MaskStyleTexts::of(mask->style);
    if (m_offer) {
        m_offer->setVisible(m_editor.following().smartMaskOffer().get() == m_mask);
        m_offerCard->refresh();
    }
    const EditTimeline cut = m_editor.timeline();
    header()->setContent(texts.title, texts.symbol, texts.color,
                         spanText(cut.clampedOutputTime(mask->start), cut.clampedOutputTime(mask->end)));
    m_effect->setChosen(int(mask->style));
    m_effectSection->setFooter(texts.explanation);
    m_strength->setVisible(*texts.strengthLabel);
    m_strengthLabel->setVisible(*texts.strengthLabel);
    m_strengthLabel->setText(QString::fromUtf8(texts.strengthLabel));
    m_strength->setAccessibleName(QString::fromUtf8(texts.strengthLabel));
    m_strength->setValue(mask->strength);
    {
        const QSignalBlocker quiet(m_softEdge);
        m_softEdge->setVisible(mask->style == MaskStyle::blur);
        m_softEdge->setChecked(mask->softEdge);
    }
    m_roundness->setVisible(!mask->shapeFile);
    m_roundnessLabel->setVisible(!mask->shapeFile);
    m_roundness->setValue(mask->roundness);
    m_transition->setChosen(int(mask->transition));
    m_help->setText(mask->track.empty()
                        ? QStringLiteral("Drag the frame in the preview to move it. Pull a corner to resize.")
                        : QStringLiteral("Drag the frame in the preview to fix this moment. Hold Shift or Alt to move the "
                                         "whole path."));
}

}  // namespace mirovan
