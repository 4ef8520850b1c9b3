#pragma once

#include <functional>
#include <optional>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorSelection.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditOperations.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The editor's own block clipboard: copy, cut, paste and duplicate of the selected
// blocks, kept in memory (not on the system clipboard).
class EditorClipboard {
public:
    struct View {
        EditorCore& core;
        // The ids of the selected block and the extra selection; none without a block
        // that can join a multi-selection.
        std::function<BlockIds()> selectedRefs;
        std::function<EditorSelection(const Uuid&)> selectionForBlock;
        std::function<void(BlockIds)> setExtraSelection;
    };

    explicit EditorClipboard(View view);
    EditorClipboard(const EditorClipboard&) = delete;
    EditorClipboard& operator=(const EditorClipboard&) = delete;

    void copySelection();
    void cutSelection();
    void paste();
    void duplicateSelection();
    void insertClipboard(const BlockClipboard& board, double at);
    // The blocks copied last; none before the first copy.
    const std::optional<BlockClipboard>& board() const { return m_board; }

    // The edits of the blocks, each one undo step.
    void editDeleteBlocks(const BlockIds& ids);
    void editInsertBlocks(const BlockClipboard& blocks);

private:
    View m_view;
    std::optional<BlockClipboard> m_board;
};

}  // namespace mirovan
