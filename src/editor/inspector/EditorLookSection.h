#pragma once

#include "ui/InspectorForm.h"

class QCheckBox;
class QPushButton;

namespace mirovan {

class EditorModel;
class ValueSlider;

// The Look tab's "Phone" section: the phone's size and shadow on the project's stage,
// its camera cutout, and centring it. Each control writes the editor's look holder,
// which turns the change into one edit keyed by the changed look fields.
class EditorLookSection : public InspectorPart {
public:
    explicit EditorLookSection(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

private:
    EditorModel& m_editor;
    ValueSlider* m_size;
    ValueSlider* m_shadow;
    QCheckBox* m_cutout;
    QPushButton* m_center;
};

}  // namespace mirovan
