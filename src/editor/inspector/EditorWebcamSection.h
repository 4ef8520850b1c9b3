#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/InspectorForm.h"
#include "model/project/webcam/WebcamBubble.h"

class QCheckBox;

namespace mirovan {

class EditorModel;
class ValueSlider;
class WebcamShapePicker;
class WebcamStylePicker;

// "Camera": the project's camera bubble as it stands at the playhead — shown or not,
// shape, style, size, mirroring, shrinking during zooms. A style chosen here applies to
// the whole recording.
class EditorWebcamSection : public InspectorPart {
public:
    explicit EditorWebcamSection(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

    WebcamShapePicker* shapePicker() const { return m_shape; }
    WebcamStylePicker* stylePicker() const { return m_style; }

private:
    void changeBubble(const std::function<void(WebcamBubble&)>& change, const std::optional<std::string>& key);

    EditorModel& m_editor;
    QCheckBox* m_visible;
    WebcamShapePicker* m_shape;
    WebcamStylePicker* m_style;
    ValueSlider* m_size;
    QCheckBox* m_mirror;
    QCheckBox* m_shrinks;
};

}  // namespace mirovan
