/*
 * The lane's blocks come from a callback that holds the editor by reference.
 */
#include "editor/timeline/WebcamCueTrack.h"

#include "editor/timeline/BlockLanes.h"

namespace mirovan {

WebcamCueTrack::WebcamCueTrack(EditorModel& editor, QWidget* parent)
    : TimedBlockTrack([&editor] { return BlockLanes::webcamCues(editor); }, parent) {}

}  // namespace mirovan
