/*
 * Lays out the frame that block inspectors share and passes refresh on to those added sections
 * that are an InspectorPart.
 */
#include "editor/inspector/BlockInspector.h"

#include <QVBoxLayout>

#include "editor/inspector/InspectorHeader.h"
#include "editor/model/EditorModel.h"

namespace mirovan {

// The callback captures the editor itself, not this object, which does not exist yet when the
// arguments are made.
BlockInspector::BlockInspector(EditorModel& editor, const std::string& title, const std::string& systemImage,
                               const QColor& color, QWidget* parent)
    : BlockInspector(editor, title, systemImage, color, [&editor] { editor.setSelection(std::nullopt); }, parent) {}

BlockInspector::BlockInspector(EditorModel& editor, const std::string& title, const std::string& systemImage,
                               const QColor& color, std::function<void()> onClose, QWidget* parent)
    : InspectorStack(parent), m_editor(editor) {
    m_header = new InspectorHeader(title, systemImage, color, std::move(onClose), this);
    add(m_header);
    add(inspectorDivider(this));
    m_form = new InspectorFormColumn(this);
    add(m_form);
    // The stretch stays last because later sections go into the form above it, not into the stack.
    stackLayout()->addStretch(1);
}

void BlockInspector::addSection(QWidget* section) {
    m_form->addSection(section);
    // A plain widget gives null here: it is shown but never refreshed.
    if (auto* part = dynamic_cast<InspectorPart*>(section))
        m_parts.push_back(part);
}

void BlockInspector::refresh() {
    InspectorStack::refresh();
    for (InspectorPart* part : m_parts)
        part->refresh();
}

}  // namespace mirovan
