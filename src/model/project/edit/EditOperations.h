#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// The operations on the timed blocks of an edit and on the webcam bubble's placement.
// Queries read a document; changes mutate one document in place, with no undo and no
// saving (the editor wraps them in its edit steps). Blocks are found by id; no list is
// assumed to be sorted.

inline constexpr double kShortestTimelineBlock = 0.3;

// One block's id and times. A camera take spans start … start + length of edited time.
struct BlockSpan {
    Uuid id;
    double start = 0;
    double end = 0;
    friend bool operator==(const BlockSpan&, const BlockSpan&) = default;
};

using BlockIds = std::unordered_set<Uuid>;

std::vector<BlockSpan> blockSpans(const ProjectEdits& edits, BlockKind kind);
std::optional<TimeSpan> blockRange(const ProjectEdits& edits, const BlockRef& ref);
std::vector<BlockRef> blockRefs(const ProjectEdits& edits, BlockKind kind);
// Zooms, masks, captions and webcam cues, kind by kind; takes are left out.
std::vector<BlockRef> allBlockRefs(const ProjectEdits& edits);
// The first kind (zoom, mask, caption, webcam cue, take) holding a block with this id.
std::optional<BlockRef> findBlock(const ProjectEdits& edits, const Uuid& id);
// start, end, start, end, … of the blocks of one kind not in `excluding`.
std::vector<double> blockEdges(const ProjectEdits& edits, BlockKind kind, const BlockIds& excluding);
// The zooms, masks, captions and webcam cues whose ids are in the set, in document order.
BlockClipboard copySelection(const ProjectEdits& edits, const BlockIds& ids);

// Adds the blocks unchanged. Zooms, captions and cues are kept sorted by start (inserted
// blocks after existing ones of equal start); masks are appended as they come. Inserted
// zooms switch the camera to the zoom blocks.
void insertBlocks(ProjectEdits& edits, const std::vector<ZoomBlock>& zooms, const std::vector<MaskRegion>& masks,
                  const std::vector<CaptionLine>& captions, const std::vector<WebcamCue>& cues);
void removeBlock(ProjectEdits& edits, const BlockRef& ref);
// Every block of every kind, takes included, whose id is in the set.
void removeBlocks(ProjectEdits& edits, const BlockIds& ids);
// Sets the first matching block's times; a suggested zoom becomes an edited one. Takes
// are not changed here.
void setBlockTimes(ProjectEdits& edits, const BlockRef& ref, double start, double end);

// The largest part of `delta` by which the selected movable blocks can move without
// running into an unselected neighbour of their kind or out of 0 … duration. Masks are
// held only by the time base.
double clampedShift(const ProjectEdits& edits, const BlockIds& ids, double delta, double duration);
// Moves every selected movable block by `delta`, unclamped.
void shiftBlocks(ProjectEdits& edits, const BlockIds& ids, double delta);
// Moves (`keepsLength`) or trims one block to the proposed times, fitted to its kind's
// rules; `limit` is the end of its time base. Blocks shorter than 0.3 s are refused.
void retimeBlock(ProjectEdits& edits, const BlockRef& ref, bool keepsLength, double start, double end, double limit);

// The bubble in effect at one moment: a camera take's own moves while a take plays,
// otherwise the project's moves.
WebcamBubble webcamPlacementAt(const ProjectEdits& edits, double sourceTime, double outputTime);
// Moves and resizes the bubble everywhere (base, project moves, every take's moves) by
// the change from the bubble in effect at that moment to `bubble`.
void moveWebcam(ProjectEdits& edits, const WebcamBubble& bubble, double sourceTime, double outputTime);

}  // namespace mirovan
