#pragma once

#include "editor/inspector/BlockInspector.h"

class QAbstractButton;
class QLabel;
class QPushButton;

namespace mirovan {

class SegmentedPicker;
class SmartMaskDownloadCard;

// Shown in place of every other inspector while a smart mask is picked in the preview:
// what kind of pick it is, object or text, the text found, the effect the mask will
// get, and the ways to end the pick. Everything is read from the editor's open pick.
class MaskPickingInspector : public BlockInspector {
public:
    explicit MaskPickingInspector(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

    InspectorSection* select() const { return m_select; }
    SegmentedPicker* mode() const { return m_mode; }
    SegmentedPicker* effect() const { return m_effect; }
    QLabel* found() const { return m_found; }
    QPushButton* secondaryButton() const { return m_secondary; }
    QPushButton* primaryButton() const { return m_primary; }

private:
    InspectorSection* m_cardSection = nullptr;
    SmartMaskDownloadCard* m_card = nullptr;
    InspectorSection* m_select;
    SegmentedPicker* m_mode;
    QWidget* m_foundRow;
    QLabel* m_found;
    SegmentedPicker* m_effect;
    QPushButton* m_secondary;
    QPushButton* m_primary;
    std::function<void()> m_secondaryAction;
    std::function<void()> m_primaryAction;
};

}  // namespace mirovan
