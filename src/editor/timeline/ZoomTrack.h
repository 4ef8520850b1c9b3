#pragma once

#include "editor/timeline/TimedBlockTrack.h"

namespace mirovan {

class EditorModel;

// The zoom lane: one block per zoom, suggested zooms with their keep and remove
// buttons; dimmed while the camera follows the recording instead of the zoom blocks.
class ZoomTrack : public TimedBlockTrack {
public:
    explicit ZoomTrack(EditorModel& editor, QWidget* parent = nullptr);
};

}  // namespace mirovan
