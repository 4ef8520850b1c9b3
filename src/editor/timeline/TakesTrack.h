#pragma once

#include "editor/timeline/TimedBlockTrack.h"

namespace mirovan {

class EditorModel;

// The camera takes lane: one block per take recorded over the edit, in edited time; no
// adding here (takes come from Record Camera); dimmed while the camera bubble is hidden.
class TakesTrack : public TimedBlockTrack {
public:
    explicit TakesTrack(EditorModel& editor, QWidget* parent = nullptr);
};

}  // namespace mirovan
