#pragma once

#include <vector>

#include "ui/InspectorForm.h"
#include "platform/core/Uuid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace mirovan {

class CaptionStyleSection;
class EditorModel;

// The Captions tab: captions from the recording's voice, the list of caption lines to
// correct or remove, showing captions at all, a line added at the playhead, and the
// caption style.
class EditorCaptionSection : public InspectorPart {
public:
    explicit EditorCaptionSection(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

    QPushButton* generateButton() const { return m_generate; }
    QPushButton* addButton() const { return m_add; }
    // The text field of each line, in document order.
    std::vector<QLineEdit*> lineFields() const;

private:
    void refreshRows();

    EditorModel& m_editor;
    InspectorSection* m_section;
    QPushButton* m_generate = nullptr;
    QProgressBar* m_working = nullptr;
    QLabel* m_error = nullptr;
    QCheckBox* m_shows = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    std::vector<Uuid> m_rowIDs;
    QPushButton* m_add;
    CaptionStyleSection* m_style;
};

}  // namespace mirovan
