#pragma once

#include <map>

#include "editor/timeline/TimedBlockTrack.h"
#include "model/mask/MaskRegion.h"
#include "model/project/zoom/ZoomBlock.h"

namespace mirovan {

class EditorModel;
struct LiveSample;

// The lanes built on the generic lane of timed blocks, each read afresh from the model.
namespace BlockLanes {

TimedBlockLane captions(EditorModel& editor);
TimedBlockLane zooms(EditorModel& editor);
TimedBlockLane webcamCues(EditorModel& editor);
TimedBlockLane takes(EditorModel& editor);
// One mask's row, or the empty masks lane when `mask` is none.
TimedBlockLane maskRow(EditorModel& editor, const MaskRegion* mask);

// The pieces the lanes show, for the inspector and the tests.
TimedBlock zoomBlock(const ZoomBlock& zoom, const std::vector<LiveSample>& samples);
bool isMovingZoom(const ZoomBlock& zoom, const std::vector<LiveSample>& samples);
TimedBlock maskBlock(const MaskRegion& mask, const std::string& label, const EditorModel& editor);
QColor maskColor(MaskStyle style);
std::string maskEffectName(MaskStyle style);
std::string maskMotionName(const MaskRegion& mask);
std::string maskMotionSymbol(const MaskRegion& mask);
// A mask label's help: its label, effect and motion, as in "Area · Blur · Stay Put".
std::string maskHelp(const MaskRegion& mask, const std::map<Uuid, std::string>& labels);
// The seek every block lane does on a click in free space.
void seek(EditorModel& editor, double t);
// Adds the mask lane's menu for `id` to `menu`.
void addMaskMenu(QMenu& menu, EditorModel& editor, const Uuid& id);

}  // namespace BlockLanes

}  // namespace mirovan
