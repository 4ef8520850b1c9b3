// The editor's own block clipboard: copy, cut, paste and duplicate.
#include "editor/model/EditorClipboard.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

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

EditorClipboard::EditorClipboard(View view) : m_view(std::move(view)) {}

void EditorClipboard::copySelection() {
    const BlockIds ids = m_view.selectedRefs();
    if (!ids.empty())
        m_board = mirovan::copySelection(m_view.core.edits(), ids);
}

void EditorClipboard::cutSelection() {
    const BlockIds ids = m_view.selectedRefs();
    if (ids.empty())
        return;
    m_board = mirovan::copySelection(m_view.core.edits(), ids);
    editDeleteBlocks(ids);
    m_view.core.setSelection(std::nullopt);
}

void EditorClipboard::paste() {
    if (m_board && !m_board->ids().empty())
        insertClipboard(*m_board, m_view.core.timeline().sourceTime(m_view.core.playhead().get()));
}

void EditorClipboard::duplicateSelection() {
    copySelection();
    if (m_view.selectedRefs().empty() || !m_board)
        return;
    const BlockClipboard board = *m_board;
    insertClipboard(board, board.endTime());
}

void EditorClipboard::insertClipboard(const BlockClipboard& board, double at) {
    EditorCore& core = m_view.core;
    const double limit = core.recordingDuration();
    const double span = board.endTime() - board.startTime();
    at = std::min(at, std::max(0.0, limit - span));
    const double offset = at - board.startTime();
    const ProjectEdits& edits = core.edits();
    BlockClipboard kept;
    kept.zooms = fitPastedBlocks(board.zooms, edits.zooms, offset, limit);
    kept.masks = fitPastedMasks(board.masks, offset, limit);
    kept.captions = fitPastedBlocks(board.captions, edits.captions, offset, limit);
    kept.webcamCues = fitPastedBlocks(board.webcamCues, edits.webcamCues, offset, limit);
    const std::vector<Uuid> ids = kept.ids();
    if (ids.empty())
        return;
    editInsertBlocks(kept);
    core.setSelection(m_view.selectionForBlock(ids.front()));
    m_view.setExtraSelection(BlockIds(ids.begin() + 1, ids.end()));
    core.setPlayhead(core.timeline().clampedOutputTime(kept.startTime()));
}

void EditorClipboard::editDeleteBlocks(const BlockIds& ids) {
    m_view.core.edit(std::nullopt, [&](ProjectEdits& e) { removeBlocks(e, ids); });
}

void EditorClipboard::editInsertBlocks(const BlockClipboard& blocks) {
    m_view.core.edit(std::nullopt, [&](ProjectEdits& e) {
        insertBlocks(e, blocks.zooms, blocks.masks, blocks.captions, blocks.webcamCues);
    });
}

}  // namespace mirovan
