#pragma once

#include "editor/timeline/TimedBlockTrack.h"

namespace mirovan {

class EditorModel;

// The camera lane: one block per camera cue (the camera hidden or full screen for a
// while); dimmed while the camera bubble is hidden.
class WebcamCueTrack : public TimedBlockTrack {
public:
    explicit WebcamCueTrack(EditorModel& editor, QWidget* parent = nullptr);
};

}  // namespace mirovan
