#pragma once

#include "editor/timeline/TimedBlockTrack.h"

namespace mirovan {

class EditorModel;

// The captions lane: one block per caption line, added by double-click, opened for
// editing by a double click on a block; dimmed while the project hides its captions.
class CaptionTrack : public TimedBlockTrack {
public:
    explicit CaptionTrack(EditorModel& editor, QWidget* parent = nullptr);
};

}  // namespace mirovan
