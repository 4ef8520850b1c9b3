#pragma once

#include "ui/InspectorForm.h"
#include "platform/core/Uuid.h"

class QLabel;
class QToolButton;

namespace mirovan {

class EditorModel;

// The moments where a followed mask was guessed: counted, stepped through, and confirmed
// one at a time.
class MaskCheckRow : public InspectorPart {
public:
    MaskCheckRow(EditorModel& editor, const Uuid& mask, QWidget* parent = nullptr);
    void refresh() override;

    QString text() const;
    QToolButton* looksRight() const { return m_looksRight; }
    QToolButton* previous() const { return m_previous; }
    QToolButton* next() const { return m_next; }

private:
    EditorModel& m_editor;
    Uuid m_mask;
    QWidget* m_checked;
    QWidget* m_moments;
    QLabel* m_position;
    QToolButton* m_looksRight;
    QToolButton* m_previous;
    QToolButton* m_next;
    std::optional<double> m_current;
};

}  // namespace mirovan
