/*
 * Builds the controls for an open mask pick once, then re-reads that pick on each refresh to
 * decide what they say and which are shown. Clicks and choices go straight to the editor's picking
 * object, so no copy of the pick is kept here. The two buttons at the end are reused for different
 * jobs: refresh stores a matching action beside each label, and the click handlers set up in the
 * constructor run whichever action is stored. Those two buttons do nothing until refresh has run
 * with a pick open.
 */
#include "editor/inspector/MaskPickingInspector.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/MaskInspector.h"
#include "ui/SegmentedPicker.h"
#include "editor/inspector/SmartMaskDownloadCard.h"
#include "editor/model/EditorModel.h"

namespace mirovan {
namespace {

// Completes both the footer and the hide button's tooltip, so the two describe the same span. The
// result has to read on from the words "to its".
std::string hideDirection(bool towardStart) {
    return towardStart ? "start, or back to the previous fixed frame" : "end, or up to the next fixed frame";
}

std::string footerText(const MaskPicking& pick) {
    // A fix is tested before the mode, so fixing a text mask shows the fix wording and not the
    // advice on clicking text.
    if (pick.isFix)
        return "Fix what the mask covers on this frame: Add what's missing, Remove what shouldn't be hidden, or drag a "
               "new box. Nearby frames follow the fix. If it can't be fixed here, Hide turns the mask off from this "
               "frame to its " +
               hideDirection(pick.hidesTowardStart) + ". Moving the playhead past the mask's timing ends the fix.";
    if (pick.mode == MaskPickingMode::text)
        return "Click a line of text, like an email or a name, or drag over several lines. The mask finds that text on "
               "every frame and moves with it.";
    return "Click an object to hide its exact shape, or drag over an area to hide everything in it. The mask follows "
           "it on every frame. Move the playhead to pick on another frame.";
}

QString hideTitle(const MaskPicking& pick) {
    return pick.hidesTowardStart ? QStringLiteral("Hide to Start") : QStringLiteral("Hide to End");
}

}  // namespace

MaskPickingInspector::MaskPickingInspector(EditorModel& editor, QWidget* parent)
    : BlockInspector(
          editor, "New Mask", "wand.and.sparkles", MaskStyleTexts::of(MaskStyle::blur).color,
          [&editor] { editor.picking().cancelMaskPicking(); }, parent) {
    // The download card exists only when the editor has a smart mask setup. Without one,
    // m_cardSection and m_card stay null, and refresh tests the section before it touches the card
    // or the setup.
    if (SmartMaskSetup* setup = editor.services().smartMaskSetup.get()) {
        m_cardSection = new InspectorSection({}, this);
        m_card = new SmartMaskDownloadCard(
            *setup, std::nullopt, [&editor] { editor.picking().retryMaskPick(); }, {}, m_cardSection);
        m_cardSection->addRow(m_card);
        addSection(m_cardSection);
    }

    m_select = new InspectorSection("Select", this);
    m_mode = new SegmentedPicker("Select", {"Object or Area", "Text"}, m_select);
    // The picker's position is cast directly to the mode, so the titles must keep the order of the
    // enum's values. refresh casts the other way to show the current mode.
    m_mode->onChoose = [&editor](int index) { editor.picking().setPickingMode(MaskPickingMode(index)); };
    m_select->addRow(m_mode);
    m_foundRow = new QWidget(m_select);
    auto* found = new QHBoxLayout(m_foundRow);
    found->setContentsMargins(0, 0, 0, 0);
    found->addWidget(plainLabel(QStringLiteral("Found"), m_foundRow), 0, Qt::AlignTop);
    m_found = plainLabel(QString(), m_foundRow);
    m_found->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_found->setAlignment(Qt::AlignRight | Qt::AlignTop);
    found->addWidget(m_found, 1);
    m_select->addRow(m_foundRow);
    addSection(m_select);

    auto* effect = new InspectorSection("Effect", this);
    std::vector<std::string> titles;
    // This list must follow the enum's order from zero, because the chosen index is cast to
    // MaskStyle: index 2 is titled as redact and has to cast to redact.
    for (MaskStyle style : {MaskStyle::blur, MaskStyle::pixelate, MaskStyle::redact, MaskStyle::highlight})
        titles.push_back(MaskStyleTexts::of(style).title);
    m_effect = new SegmentedPicker("Effect", titles, effect);
    m_effect->onChoose = [&editor](int index) { editor.picking().setPickingStyle(MaskStyle(index)); };
    effect->addRow(m_effect);
    addSection(effect);

    auto* actions = new InspectorSection({}, this);
    auto* row = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), actions);
    connect(cancel, &QPushButton::clicked, this, [&editor] { editor.picking().cancelMaskPicking(); });
    m_secondary = new QPushButton(actions);
    connect(m_secondary, &QPushButton::clicked, this, [this] {
        if (m_secondaryAction)
            m_secondaryAction();
    });
    m_primary = new QPushButton(actions);
    setProminent(m_primary);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (m_primaryAction)
            m_primaryAction();
    });
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(m_secondary);
    row->addWidget(m_primary);
    actions->addRow(row);
    addSection(actions);
    keepFocusOffClicks(this);
}

void MaskPickingInspector::refresh() {
    BlockInspector::refresh();
    const auto& open = m_editor.picking().maskPicking().get();
    if (!open)
        return;  // the pick ended; the root replaces this inspector
    const MaskPicking& pick = *open;
    const bool text = pick.mode == MaskPickingMode::text;
    // A fix takes precedence. Otherwise a pick without a mask id is for a new mask, and one with
    // an id changes an existing mask.
    const char* title = pick.isFix ? "Fix This Frame" : !pick.maskID ? "New Mask" : "Change Selection";
    header()->setContent(title, text ? "textformat" : "wand.and.sparkles", MaskStyleTexts::of(pick.style).color,
                         "Pick what to hide in the preview");

    if (m_cardSection) {
        const SmartMaskSetup& setup = *m_editor.services().smartMaskSetup;
        const auto phase = setup.phase().get().kind;
        m_cardSection->setVisible(setup.loadFailed().get() || phase == SmartMaskSetupPhase::Kind::downloading ||
                                  phase == SmartMaskSetupPhase::Kind::checking);
        m_card->refresh();
    }

    m_mode->setVisible(!pick.isFix);
    m_mode->setChosen(int(pick.mode));
    const bool showsFound = text && pick.textTarget;
    m_foundRow->setVisible(showsFound);
    if (showsFound) {
        const QString target = QString::fromStdString(*pick.textTarget);
        // At least 160 pixels are assumed, since the label can still be narrow before it is laid
        // out. The text may take twice the width before its middle is cut: 320 pixels at the
        // minimum, 400 for a label 200 wide.
        const int width = std::max(m_found->width(), 160);
        m_found->setText(m_found->fontMetrics().elidedText(target, Qt::ElideMiddle, 2 * width));
    }
    m_select->setFooter(footerText(pick));
    m_effect->setChosen(int(pick.style));

    // The secondary button, then the primary one, as the kind of pick allows.
    const bool picked = pick.selectsAnything();
    // Cleared first so that an action from an earlier state cannot linger. Whether one is set
    // below also decides if the button shows.
    m_secondaryAction = {};
    if (pick.isFix && picked) {
        m_secondary->setText(hideTitle(pick));
        m_secondary->setToolTip(
            QString::fromStdString("Turn the mask off from this frame to its " + hideDirection(pick.hidesTowardStart)));
        m_secondaryAction = [this] { m_editor.picking().hideMaskFromFrame(); };
    } else if (!pick.isFix && !text && pick.prompt.box) {
        m_secondary->setText(QStringLiteral("Plain Frame"));
        m_secondary->setToolTip(QStringLiteral("Keep the box as a plain frame without finding what's in it"));
        m_secondaryAction = [this] { m_editor.picking().keepPlainFrame(); };
    }
    m_secondary->setVisible(bool(m_secondaryAction));

    // Finishing serves a new or changed selection as well as a fix with something picked. A fix
    // with nothing picked offers hiding instead, so that action moves here from the secondary
    // button.
    if (!pick.isFix) {
        m_primary->setText(QStringLiteral("Done"));
        m_primaryAction = [this] { m_editor.picking().finishMaskPicking(); };
    } else if (picked) {
        m_primary->setText(QStringLiteral("Apply Fix"));
        m_primaryAction = [this] { m_editor.picking().finishMaskPicking(); };
    } else {
        m_primary->setText(hideTitle(pick));
        m_primaryAction = [this] { m_editor.picking().hideMaskFromFrame(); };
    }
    // A text pick waits for its text rectangle, an object pick for its selection. An object fix
    // doesn't wait, because hiding the mask needs nothing picked.
    const bool waiting = text ? !pick.textRect : !pick.isFix && !pick.selection;
    m_primary->setEnabled(!pick.isWorking && !waiting);
}

}  // namespace mirovan
