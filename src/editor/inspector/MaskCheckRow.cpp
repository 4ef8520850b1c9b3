/*
 * Tells whether one mask still has moments to check, and offers buttons to step between them and
 * confirm one. `refresh` works out the moments from the stored mask and keeps the one at the
 * playhead, if there is one, in `m_current`, which the confirm button then uses. The row holds
 * just the mask's id and looks the mask up when it needs it, so edits to the mask are picked up
 * and a removed mask is simply not found.
 */
#include "editor/inspector/MaskCheckRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <cmath>

#include "editor/inspector/InspectorTexts.h"
#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "model/mask/MaskTrack.h"
#include "ui/InspectorStyle.h"

namespace mirovan {
namespace {

// Returns null when no mask has the id. The pointer leads into the editor's own list, so use it at
// once and do not keep it across an edit.
const MaskRegion* storedMask(const EditorModel& editor, const Uuid& id) {
    for (const MaskRegion& mask : editor.edits().masks)
        if (mask.id == id)
            return &mask;
    return nullptr;
}

QToolButton* smallButton(const QString& text, const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

}  // namespace

MaskCheckRow::MaskCheckRow(EditorModel& editor, const Uuid& mask, QWidget* parent)
    : InspectorPart(parent), m_editor(editor), m_mask(mask) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_checked = secondaryLabel("\u2713 Every frame followed by sight", this);
    column->addWidget(m_checked);
    m_moments = new QWidget(this);
    auto* row = new QHBoxLayout(m_moments);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(plainLabel(QStringLiteral("Check"), m_moments));
    row->addStretch(1);
    m_position = plainLabel(QString(), m_moments);
    m_position->setWordWrap(false);
    row->addWidget(m_position);
    m_looksRight = smallButton(QStringLiteral("\u2713"), QStringLiteral("This moment looks right"), m_moments);
    connect(m_looksRight, &QToolButton::clicked, this, [this] {
        if (!m_current)
            return;
        m_editor.masks().confirmMaskMoment(m_mask, *m_current);
    });
    m_previous = smallButton(QStringLiteral("\u2039"), QStringLiteral("Previous moment to check"), m_moments);
    m_next = smallButton(QStringLiteral("\u203A"), QStringLiteral("Next moment to check"), m_moments);
    // The mask is looked up at the click, not when the row is built, so the step works on its
    // current state.
    auto jump = [this](bool forward) {
        if (const MaskRegion* mask = storedMask(m_editor, m_mask))
            m_editor.masks().stepToMaskMoment(*mask, forward);
    };
    connect(m_previous, &QToolButton::clicked, this, [jump] { jump(false); });
    connect(m_next, &QToolButton::clicked, this, [jump] { jump(true); });
    row->addWidget(m_looksRight);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    column->addWidget(m_moments);
}

// `isVisibleTo` ignores whether the window itself is on screen, so the answer is right before the
// row is first shown.
QString MaskCheckRow::text() const { return m_checked->isVisibleTo(this) ? QStringLiteral("Every frame followed by sight") : m_position->text(); }

void MaskCheckRow::refresh() {
    const auto& masks = m_editor.edits().masks;
    const auto mask = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == m_mask; });
    // With the mask gone, the row keeps what it last showed.
    if (mask == masks.end())
        return;
    const std::vector<double> moments = MaskTrack::guessStarts(*mask);
    m_checked->setVisible(moments.empty());
    m_moments->setVisible(!moments.empty());
    const EditTimeline cut = m_editor.timeline();
    // The moments are compared in source time, so the playhead is converted first.
    const double now = cut.sourceTime(m_editor.playhead().get());
    m_current.reset();
    size_t index = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        // The playhead need not land exactly on a moment: one at 3.50 matches a playhead at 3.51
        // but not at 3.53. The first match wins.
        if (std::fabs(moments[i] - now) < 0.02) {
            m_current = moments[i];
            index = i;
            break;
        }
    }
    if (m_current) {
        // A moment without a place in the cut has no output time; the playhead's own time is shown
        // instead.
        const double at = cut.outputTime(*m_current).value_or(m_editor.playhead().get());
        m_position->setText(QString::fromStdString(std::to_string(index + 1) + " of " + std::to_string(moments.size()) +
                                                   " \u00B7 " + formatClock(at)));
    } else {
        // Between moments only their count is shown, and the confirm button is hidden below
        // because there is nothing to confirm.
        m_position->setText(QString::fromStdString(momentsText(int(moments.size()))));
    }
    m_looksRight->setVisible(m_current.has_value());
}

}  // namespace mirovan
