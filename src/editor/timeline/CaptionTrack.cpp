/*
 * Feeds caption blocks to the shared timed-block lane; the editor, captured by reference, must
 * outlive it.
 */
#include "editor/timeline/CaptionTrack.h"

#include "editor/timeline/BlockLanes.h"

namespace mirovan {

CaptionTrack::CaptionTrack(EditorModel& editor, QWidget* parent)
    : TimedBlockTrack([&editor] { return BlockLanes::captions(editor); }, parent) {}

}  // namespace mirovan
