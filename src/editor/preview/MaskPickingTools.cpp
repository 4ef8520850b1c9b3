/*
 * Sends brush choices and restarts to the editor, and mirrors the open pick on the buttons. Clicks
 * change the model, while refresh copies the pick's mode and brush back into visibility and
 * checked states. The class observes nothing itself, so refresh has to be called after the pick
 * changes.
 */
#include "editor/preview/MaskPickingTools.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "editor/model/EditorModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

QToolButton* toolButton(const char* title, const char* symbol, const char* help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromUtf8(title));
    button->setIcon(symbolIcon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Clicking a tool leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    if (help)
        button->setToolTip(QString::fromUtf8(help));
    // The chosen brush sits on an accent capsule.
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; padding: 4px 8px; border: none; "
                                         "border-radius: 11px; background: transparent; }"
                                         "QToolButton:checked { background: palette(highlight); }"));
    return button;
}

}  // namespace

MaskPickingTools::MaskPickingTools(EditorModel& editor, QWidget* parent) : PreviewCapsule(parent), m_editor(editor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    // Alt-clicks are often taken by the window manager: Ctrl-click removes as well.
    m_add = toolButton("Add", "plus", "Click to add what the selection missed (Shift-click)", this);
    m_add->setCheckable(true);
    m_remove = toolButton("Remove", "minus", "Click to leave a part out (Ctrl- or Alt-click)", this);
    m_remove->setCheckable(true);
    m_divider = new QWidget(this);
    m_divider->setFixedSize(1, 16);
    m_divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,77);"));
    m_startOver = toolButton("Start Over", "arrow.counterclockwise", nullptr, this);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    row->addSpacing(4);
    row->addWidget(m_divider);
    row->addSpacing(4);
    row->addWidget(m_startOver);
    // The clicked signal, unlike toggled, is not emitted by setChecked, so refresh can set the
    // checks without sending the brush back to the model.
    connect(m_add, &QToolButton::clicked, this, [this] { m_editor.picking().setPickingBrush(MaskPickingBrush::add); });
    connect(m_remove, &QToolButton::clicked, this,
            [this] { m_editor.picking().setPickingBrush(MaskPickingBrush::remove); });
    // The new pick keeps the time of the old prompt. With no pick open, the click does nothing.
    connect(m_startOver, &QToolButton::clicked, this, [this] {
        if (const auto& pick = m_editor.picking().maskPicking().get())
            m_editor.picking().resetMaskPick(pick->prompt.time);
    });
}

void MaskPickingTools::refresh() {
    const auto& pick = m_editor.picking().maskPicking().get();
    if (!pick)
        return;
    const bool text = pick->mode == MaskPickingMode::text;
    // In the other modes a box without clicks hides the brushes, and its first click brings them
    // back; a pick without a box has them from the start.
    const bool brushes = text || !pick->prompt.box || !pick->prompt.clicks.empty();
    m_add->setVisible(brushes);
    m_remove->setVisible(brushes && !text);
    m_divider->setVisible(brushes);
    m_add->setChecked(pick->brush == MaskPickingBrush::add);
    m_remove->setChecked(pick->brush == MaskPickingBrush::remove);
    // Hidden buttons take no room in the row, so the capsule is fitted again to those left.
    adjustSize();
}

}  // namespace mirovan
