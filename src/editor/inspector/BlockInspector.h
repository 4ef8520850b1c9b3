#pragma once

#include <functional>
#include <string>

#include <QColor>

#include "ui/InspectorForm.h"

namespace mirovan {

class EditorModel;
class InspectorHeader;

// A block inspector: its header, a divider and a grouped form of sections. The header's
// close button clears the editor's selection unless it is given its own action.
class BlockInspector : public InspectorStack {
public:
    BlockInspector(EditorModel& editor, const std::string& title, const std::string& systemImage,
                   const QColor& color, QWidget* parent = nullptr);
    BlockInspector(EditorModel& editor, const std::string& title, const std::string& systemImage,
                   const QColor& color, std::function<void()> onClose, QWidget* parent = nullptr);

    InspectorHeader* header() const { return m_header; }
    InspectorFormColumn* form() const { return m_form; }
    // Adds a section (refreshed with the inspector when it is a part).
    void addSection(QWidget* section);
    void refresh() override;

protected:
    EditorModel& m_editor;

private:
    InspectorHeader* m_header;
    InspectorFormColumn* m_form;
    std::vector<InspectorPart*> m_parts;
};

}  // namespace mirovan
