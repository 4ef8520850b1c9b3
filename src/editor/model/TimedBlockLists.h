#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/model/EditorSelection.h"
#include "model/project/edit/EditOperations.h"

namespace mirovan {

// Readings and changes shared by the document's lists of timed blocks (zooms, captions,
// webcam cues): each block has an id, a start and an end.

template <class Block>
std::vector<TimeSpan> spansOf(const std::vector<Block>& blocks) {
    std::vector<TimeSpan> spans;
    spans.reserve(blocks.size());
    for (const Block& block : blocks)
        spans.emplace_back(block.start, block.end);
    return spans;
}

// Keeps the list in order of start times; blocks that start together keep their order.
template <class Block>
void insertSorted(std::vector<Block>& blocks, const Block& block) {
    blocks.push_back(block);
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
}

// The block of that kind the selection names; none when it names another kind or a
// block no longer there.
template <class Block>
std::optional<Block> selectedOf(const std::optional<EditorSelection>& selection, EditorSelection::Kind kind,
                                const std::vector<Block>& blocks) {
    if (!selection || selection->kind != kind)
        return std::nullopt;
    for (const Block& block : blocks)
        if (block.id == selection->id)
            return block;
    return std::nullopt;
}

}  // namespace mirovan
