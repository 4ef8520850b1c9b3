/*
 * Feeds the generic lane from `BlockLanes::takes`, asked again on every reload; `editor` must
 * outlive the lane.
 */
#include "editor/timeline/TakesTrack.h"

#include "editor/timeline/BlockLanes.h"

namespace mirovan {

TakesTrack::TakesTrack(EditorModel& editor, QWidget* parent)
    : TimedBlockTrack([&editor] { return BlockLanes::takes(editor); }, parent) {}

}  // namespace mirovan
