#pragma once

#include "ui/InspectorForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace mirovan {

class EditorModel;
class SegmentedPicker;

// The Zoom tab: whether the camera follows the zoom blocks or replays the live zooms,
// how softly it moves, motion blur, the suggested zooms, and rebuilding the zoom list.
class ProjectZoomSection : public InspectorPart {
public:
    explicit ProjectZoomSection(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

private:
    bool hasRecordedZooms() const;

    EditorModel& m_editor;
    InspectorSection* m_modeSection;
    SegmentedPicker* m_mode;
    QComboBox* m_feel;
    QCheckBox* m_blur;
    InspectorSection* m_suggestions;
    InspectorSection* m_rebuild;
    QPushButton* m_useRecorded;
    QPushButton* m_suggestAgain;
};

}  // namespace mirovan
