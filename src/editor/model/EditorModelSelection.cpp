// What the user has selected in an open editor, and the multi-selection of blocks.
#include "editor/model/EditorModel.h"

#include "model/project/edit/SliceEdits.h"

namespace mirovan {

// Moves the playhead only when it lies outside the block, and then to the block's middle. The end
// is exclusive: for a block from 4 to 6, a playhead at 4 stays and one at 6 goes to 5.
void EditorModel::revealSelectedBlock() {
    const auto& selected = m_selection.get();
    const auto ref = selected ? selected->blockRef() : std::nullopt;
    if (!ref || ref->kind == BlockKind::take)
        return;
    const auto range = timing().outputRange(*ref);
    if (!range)
        return;
    const double playhead = m_playhead.get();
    if (range->first > playhead || playhead >= range->second) {
        const double mid = std::max(0.0, (range->first + range->second) * 0.5);
        setPlayhead(std::min(mid, outputDuration()));
    }
}

// Returns a copy, and nothing when the selected id is no longer among the stored slices.
std::optional<ClipSlice> EditorModel::selectedSlice() const {
    const auto& selected = m_selection.get();
    if (!selected || selected->kind != EditorSelection::Kind::slice)
        return std::nullopt;
    for (const ClipSlice& slice : m_storedEdits.slices)
        if (slice.id == selected->id)
            return slice;
    return std::nullopt;
}

void EditorModel::deleteSelection() {
    // The offer's card goes with its mask for good: an undo brings the mask back, not the offer.
    if (const auto& selected = m_selection.get();
        selected && selected->kind == EditorSelection::Kind::mask && m_following.smartMaskOffer().get() == selected->id)
        m_following.setSmartMaskOffer(std::nullopt);
    const BlockIds ids = selectedRefs();
    // Two or more blocks go in one call. A group of one falls through to the single cases below.
    if (ids.size() >= 2) {
        m_clipboard.editDeleteBlocks(ids);
        setSelection(std::nullopt);
        return;
    }
    // This is a copy, unlike the reference above, so its kind and id stay readable whatever
    // happens to the selection during the edit.
    const auto selected = m_selection.get();
    if (!selected)
        return;
    if (auto ref = selected->blockRef()) {
        edit(std::nullopt, [&](ProjectEdits& e) { removeBlock(e, *ref); });
        setSelection(std::nullopt);
        return;
    }
    switch (selected->kind) {
    case EditorSelection::Kind::slice:
        edit(std::nullopt, [&](ProjectEdits& e) { e.slices = SliceEdits::removingSlice(e.slices, selected->id); });
        setSelection(std::nullopt);
        break;
    // The lane is muted, not removed, and it stays selected.
    case EditorSelection::Kind::audio: editAudioLaneMuted(selected->source, true); break;
    case EditorSelection::Kind::webcam:
        edit(std::nullopt, [](ProjectEdits& e) { e.webcam.isVisible = false; });
        setSelection(std::nullopt);
        break;
    case EditorSelection::Kind::music: music().removeMusic(); break;
    default: break;
    }
}

// Joins the extra blocks with the main selection. If the main selection has no group id the result
// is empty, even when extras are still stored.
BlockIds EditorModel::selectedRefs() const {
    const auto& selected = m_selection.get();
    const auto group = selected ? selected->groupID() : std::nullopt;
    if (!group)
        return {};
    BlockIds ids = m_extraSelection.get();
    ids.insert(*group);
    return ids;
}

// An id that matches no stored block is taken to be a zoom.
EditorSelection EditorModel::selectionForBlock(const Uuid& id) const {
    if (auto ref = findBlock(m_storedEdits, id))
        return EditorSelection::block(*ref);
    return EditorSelection::zoom(id);
}

// Without `extend`, or when either side can't be grouped, the new selection replaces everything.
// Otherwise, with A selected, extending to B makes B the main selection and A an extra. Extending
// to A again drops A, while extending to B again drops B and promotes A.
void EditorModel::selectBlock(const EditorSelection& selection, bool extend) {
    const auto& current = m_selection.get();
    const auto currentGroup = current ? current->groupID() : std::nullopt;
    const auto newGroup = selection.groupID();
    if (!extend || !currentGroup || !newGroup) {
        setSelection(selection);
        m_extraSelection.set({});
        return;
    }
    BlockIds extra = m_extraSelection.get();
    if (*newGroup == *currentGroup) {
        if (extra.empty()) {
            setSelection(std::nullopt);
            return;
        }
        // The id is copied out before the erase, which ends the life of the set's own element.
        const Uuid promoted = *extra.begin();
        extra.erase(promoted);
        m_extraSelection.set(std::move(extra));
        setSelection(selectionForBlock(promoted));
    } else if (extra.contains(*newGroup)) {
        extra.erase(*newGroup);
        m_extraSelection.set(std::move(extra));
    } else {
        extra.insert(*currentGroup);
        m_extraSelection.set(std::move(extra));
        setSelection(selection);
    }
}

// The first block becomes the main selection and the others the extras, so `selectedRefs` joins
// them again. With no blocks the present selection is kept.
void EditorModel::selectAll() {
    const std::vector<BlockRef> refs = allBlockRefs(m_storedEdits);
    if (refs.empty())
        return;
    setSelection(EditorSelection::block(refs.front()));
    BlockIds extra;
    for (std::size_t i = 1; i < refs.size(); ++i)
        extra.insert(refs[i].id);
    m_extraSelection.set(std::move(extra));
}

}  // namespace mirovan
