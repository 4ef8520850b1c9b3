#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/InspectorForm.h"
#include "model/project/webcam/WebcamBubble.h"

class QCheckBox;
class QComboBox;

namespace mirovan {

class EditorModel;
class ValueSlider;

// "Camera": the project's camera bubble as it stands at the playhead — shown or not,
// shape, style, size, mirroring, shrinking during zooms. A style chosen here applies to
// the whole recording.
class EditorWebcamSection : public InspectorPart {
public:
    explicit EditorWebcamSection(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

private:
    void changeBubble(const std::function<void(WebcamBubble&)>& change, const std::optional<std::string>& key);

    EditorModel& m_editor;
    QCheckBox* m_visible;
    QComboBox* m_shape;
    QComboBox* m_style;
    ValueSlider* m_size;
    QCheckBox* m_mirror;
    QCheckBox* m_shrinks;
};

}  // namespace mirovan
