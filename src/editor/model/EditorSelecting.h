#pragma once

#include <functional>
#include <optional>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorMaskFollowing.h"
#include "editor/model/EditorSelection.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditOperations.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/Signal.h"

namespace mirovan {

// What the user has selected in an open editor, and the multi-selection of blocks: the
// selection the core hands out, how it reacts to a change, and the operations on it.
class EditorSelecting {
public:
    struct View {
        EditorCore& core;
        // Playback, made after the selection: asked only once the editor is built. While
        // stopped, a change of the selection refreshes the still preview.
        std::function<bool()> isPlaying;
        std::function<void()> schedulePreview;
        // Where a block plays in the output; none for a block that is not there.
        std::function<std::optional<TimeSpan>(const BlockRef&)> outputRange;
        // Deleting the selection: the blocks of a multi-selection as one undo step, a
        // lane's mute, the song; the smart-mask offer goes with its mask.
        std::function<void(const BlockIds&)> editDeleteBlocks;
        std::function<void(AudioSource, bool)> editAudioLaneMuted;
        std::function<void()> removeMusic;
        EditorMaskFollowing& following;
    };

    explicit EditorSelecting(View view) : m_view(std::move(view)) {}
    EditorSelecting(const EditorSelecting&) = delete;
    EditorSelecting& operator=(const EditorSelecting&) = delete;

    const Observed<std::optional<EditorSelection>>& selection() const { return m_selection; }
    // Stores the selection (observers hear of a real change) and then reacts on every
    // assignment: a selection that cannot group empties the extra selection, the playhead
    // moves into a newly selected block.
    void setSelection(std::optional<EditorSelection> selection);
    const Observed<BlockIds>& extraSelection() const { return m_extraSelection; }
    void setExtraSelection(BlockIds ids) { m_extraSelection.set(std::move(ids)); }
    // After a new document took effect: drops a selected block or slice it no longer has,
    // and the ids of the extra selection it no longer has.
    void pruneSelection();

    // Moves the playhead to the middle of the selected block when it stands outside it.
    void revealSelectedBlock();
    std::optional<ClipSlice> selectedSlice() const;
    // Deletes the selected blocks or slice, mutes a selected lane, hides the webcam.
    void deleteSelection();

    void selectBlock(const EditorSelection& selection, bool extend);
    void selectAll();
    EditorSelection selectionForBlock(const Uuid& id) const;
    // The ids of the selected block and the extra selection; none without a block that
    // can join a multi-selection.
    BlockIds selectedRefs() const;

private:
    // After every assignment of the selection: a real change empties an extra selection
    // the new one cannot have, reveals the block and refreshes the still.
    void selectionDidChange(const std::optional<EditorSelection>& old);

    View m_view;
    EditorCore& m_core = m_view.core;
    Observed<std::optional<EditorSelection>> m_selection;
    Observed<BlockIds> m_extraSelection;
};

}  // namespace mirovan
