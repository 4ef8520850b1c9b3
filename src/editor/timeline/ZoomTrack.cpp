/*
 * Supplies the lane's zoom blocks through a callback holding the editor by reference.
 */
#include "editor/timeline/ZoomTrack.h"

#include "editor/timeline/BlockLanes.h"

namespace mirovan {

ZoomTrack::ZoomTrack(EditorModel& editor, QWidget* parent)
    : TimedBlockTrack([&editor] { return BlockLanes::zooms(editor); }, parent) {}

}  // namespace mirovan
