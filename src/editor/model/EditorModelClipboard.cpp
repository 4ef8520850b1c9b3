// The editor's own block clipboard: copy, cut, paste and duplicate.
#include "editor/model/EditorModel.h"

#include <map>

namespace mirovan {

namespace {

// Places copies of one kind's blocks shifted by `offset`: each must start in free time
// (between the existing blocks and the copies placed before it) and is cut at the next
// block; copies shorter than 0.3 s are dropped.
template <class Block>
std::vector<Block> fitPastedBlocks(const std::vector<Block>& board, const std::vector<Block>& existing,
                                   double offset, double limit) {
    std::vector<TimeSpan> obstacles;
    for (const Block& block : existing)
        obstacles.emplace_back(block.start, block.end);
    std::vector<Block> placed;
    for (const Block& original : board) {
        const double start = original.start + offset;
        const double end = original.end + offset;
        const auto gap = freeGapAround(obstacles, start, limit);
        if (!gap)
            continue;
        Block copy = original;
        copy.id = Uuid::random();
        copy.start = std::max(start, gap->first);
        copy.end = std::min(gap->second, end);
        if (copy.end - copy.start < kShortestTimelineBlock)
            continue;
        obstacles.emplace_back(copy.start, copy.end);
        placed.push_back(std::move(copy));
    }
    return placed;
}

// Masks may overlap: each copy is only kept within the recording.
// Pasted masks of one follow group share a fresh group: following the original again
// replaces its own group and leaves the copies alone.
std::vector<MaskRegion> fitPastedMasks(const std::vector<MaskRegion>& board, double offset, double limit) {
    std::vector<MaskRegion> placed;
    std::map<Uuid, Uuid> groups;
    for (const MaskRegion& original : board) {
        MaskRegion copy = original;
        copy.id = Uuid::random();
        if (original.followGroup) {
            const auto [group, added] = groups.try_emplace(*original.followGroup, Uuid::random());
            copy.followGroup = group->second;
        }
        copy.start = std::clamp(original.start + offset, 0.0, limit);
        copy.end = std::min(original.end + offset, limit);
        if (copy.end - copy.start >= kShortestTimelineBlock)
            placed.push_back(std::move(copy));
    }
    return placed;
}

}  // namespace

void EditorModel::copySelection() {
    const BlockIds ids = selectedRefs();
    if (!ids.empty())
        m_clipboard = mirovan::copySelection(m_storedEdits, ids);
}

void EditorModel::cutSelection() {
    const BlockIds ids = selectedRefs();
    if (ids.empty())
        return;
    m_clipboard = mirovan::copySelection(m_storedEdits, ids);
    editDeleteBlocks(ids);
    setSelection(std::nullopt);
}

void EditorModel::paste() {
    if (m_clipboard && !m_clipboard->ids().empty())
        insertClipboard(*m_clipboard, timeline().sourceTime(m_playhead.get()));
}

void EditorModel::duplicateSelection() {
    copySelection();
    if (selectedRefs().empty() || !m_clipboard)
        return;
    const BlockClipboard board = *m_clipboard;
    insertClipboard(board, board.endTime());
}

void EditorModel::insertClipboard(const BlockClipboard& board, double at) {
    const double limit = recordingDuration();
    const double span = board.endTime() - board.startTime();
    at = std::min(at, std::max(0.0, limit - span));
    const double offset = at - board.startTime();
    BlockClipboard kept;
    kept.zooms = fitPastedBlocks(board.zooms, m_storedEdits.zooms, offset, limit);
    kept.masks = fitPastedMasks(board.masks, offset, limit);
    kept.captions = fitPastedBlocks(board.captions, m_storedEdits.captions, offset, limit);
    kept.webcamCues = fitPastedBlocks(board.webcamCues, m_storedEdits.webcamCues, offset, limit);
    const std::vector<Uuid> ids = kept.ids();
    if (ids.empty())
        return;
    editInsertBlocks(kept);
    setSelection(selectionForBlock(ids.front()));
    m_extraSelection.set(BlockIds(ids.begin() + 1, ids.end()));
    setPlayhead(timeline().clampedOutputTime(kept.startTime()));
}

}  // namespace mirovan
