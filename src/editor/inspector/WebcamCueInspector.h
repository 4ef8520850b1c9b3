#pragma once

#include "editor/inspector/BlockInspector.h"
#include "platform/core/Uuid.h"

namespace mirovan {

class SegmentedPicker;

// One camera cue: hidden or filling the frame, its timing, and deleting it.
class WebcamCueInspector : public BlockInspector {
public:
    WebcamCueInspector(EditorModel& editor, const Uuid& cue, QWidget* parent = nullptr);
    void refresh() override;

    SegmentedPicker* layoutPicker() const { return m_layout; }

private:
    Uuid m_cue;
    SegmentedPicker* m_layout;
    InspectorSection* m_layoutSection;
};

// The camera lane itself: the bubble's settings and cues added at the playhead.
class WebcamInspector : public BlockInspector {
public:
    explicit WebcamInspector(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;
};

}  // namespace mirovan
