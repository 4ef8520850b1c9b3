/*
 * Acts on the whole selection at once through the editor's clipboard, and words its title and
 * delete button by the number of selected blocks. The buttons hold no list of blocks of their own,
 * so refresh has only texts to bring up to date.
 */
#include "editor/inspector/MultiSelectionInspector.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/model/EditorModel.h"

namespace mirovan {

MultiSelectionInspector::MultiSelectionInspector(EditorModel& editor, QWidget* parent)
    : BlockInspector(editor, {}, "square.on.square", QApplication::palette().color(QPalette::Highlight), parent) {
    auto* section = new InspectorSection({}, this);
    auto* duplicate = new QPushButton(QStringLiteral("Duplicate"), section);
    connect(duplicate, &QPushButton::clicked, this, [this] { m_editor.clipboard().duplicateSelection(); });
    auto* copy = new QPushButton(QStringLiteral("Copy"), section);
    connect(copy, &QPushButton::clicked, this, [this] { m_editor.clipboard().copySelection(); });
    m_delete = new QPushButton(section);
    setDestructive(m_delete);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // The ids are copied before the delete, and an empty selection ends here without an edit.
        // The selection is cleared afterwards because it would still name the deleted blocks.
        const BlockIds ids = m_editor.selecting().selectedRefs();
        if (ids.empty())
            return;
        m_editor.clipboard().editDeleteBlocks(ids);
        m_editor.setSelection(std::nullopt);
    });
    section->addRow(duplicate);
    section->addRow(copy);
    section->addRow(m_delete);
    section->setFooter(
        "Drag any of them to move them together, or press , and . to nudge. \u21E7-click a block to add or remove it.");
    addSection(section);
}

void MultiSelectionInspector::refresh() {
    BlockInspector::refresh();
    const int count = int(m_editor.selecting().selectedRefs().size());
    // The header's own colour is passed back in, so the highlight colour from the constructor
    // stays.
    header()->setContent(itemsTitle(count), "square.on.square", header()->color(),
                         "Zooms, masks, captions and camera layouts");
    m_delete->setText(QString::fromStdString(deleteItemsTitle(count)));
}

}  // namespace mirovan
