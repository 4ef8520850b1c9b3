// What the user has selected in an open editor, and the multi-selection of blocks.
#include "editor/model/EditorSelecting.h"

#include <algorithm>
#include <vector>

#include "model/project/edit/SliceEdits.h"

namespace mirovan {

void EditorSelecting::setSelection(std::optional<EditorSelection> selection) {
    // A copy, because the assignment below overwrites the value that get() refers to and the
    // comparison needs the old one.
    const std::optional<EditorSelection> old = m_selection.get();
    m_selection.set(std::move(selection));
    selectionDidChange(old);
}

void EditorSelecting::selectionDidChange(const std::optional<EditorSelection>& old) {
    const auto& current = m_selection.get();
    // Selecting the same thing again ends here, so it neither moves the playhead nor redraws the
    // still.
    if (old == current)
        return;
    // Takes, slices, lanes, the webcam and music have no group id, and neither does an empty
    // selection, so extra ids would have no block to belong to.
    if (!(current && current->groupID()) && !m_extraSelection.get().empty())
        m_extraSelection.set({});
    revealSelectedBlock();
    if (!m_view.isPlaying())
        m_view.schedulePreview();
}

// Audio lanes, the webcam and music are not looked up in the document, so those selections stay as
// they are.
void EditorSelecting::pruneSelection() {
    const ProjectEdits& edits = m_core.edits();
    if (const auto& selected = m_selection.get()) {
        bool survives = true;
        if (selected->kind == EditorSelection::Kind::slice)
            survives = std::any_of(edits.slices.begin(), edits.slices.end(),
                                   [&](const ClipSlice& slice) { return slice.id == selected->id; });
        else if (auto ref = selected->blockRef())
            survives = blockRange(edits, *ref).has_value();
        if (!survives)
            m_core.setSelection(std::nullopt);
    }
    BlockIds existing;
    for (const BlockRef& ref : allBlockRefs(edits))
        existing.insert(ref.id);
    const BlockIds& extra = m_extraSelection.get();
    // The set is assigned only when an id is really gone. The ids to keep go into a new set, as
    // the loop reads the observed one by reference.
    if (std::any_of(extra.begin(), extra.end(), [&](const Uuid& id) { return !existing.contains(id); })) {
        BlockIds kept;
        for (const Uuid& id : extra)
            if (existing.contains(id))
                kept.insert(id);
        m_extraSelection.set(std::move(kept));
    }
}

void EditorSelecting::revealSelectedBlock() {
    const auto& selected = m_selection.get();
    const auto ref = selected ? selected->blockRef() : std::nullopt;
    if (!ref || ref->kind == BlockKind::take)
        return;
    const auto range = m_view.outputRange(*ref);
    if (!range)
        return;
    const double playhead = m_core.playhead().get();
    // The range is half open: for a block from 2 to 4 s, a playhead at 2 stays, while one at 4
    // counts as outside and moves to 3.
    if (range->first > playhead || playhead >= range->second) {
        const double mid = std::max(0.0, (range->first + range->second) * 0.5);
        // The cap keeps the playhead within the output when the middle of the block lies beyond
        // its end.
        m_core.setPlayhead(std::min(mid, m_core.outputDuration()));
    }
}

std::optional<ClipSlice> EditorSelecting::selectedSlice() const {
    const auto& selected = m_selection.get();
    if (!selected || selected->kind != EditorSelection::Kind::slice)
        return std::nullopt;
    for (const ClipSlice& slice : m_core.edits().slices)
        if (slice.id == selected->id)
            return slice;
    return std::nullopt;
}

void EditorSelecting::deleteSelection() {
    // The offer's card goes with its mask for good: an undo brings the mask back, not the offer.
    if (const auto& selected = m_selection.get(); selected && selected->kind == EditorSelection::Kind::mask &&
                                                  m_view.following.smartMaskOffer().get() == selected->id)
        m_view.following.setSmartMaskOffer(std::nullopt);
    const BlockIds ids = selectedRefs();
    // A single block takes the path below, as does a take, for which the set is empty.
    if (ids.size() >= 2) {
        m_view.editDeleteBlocks(ids);
        m_core.setSelection(std::nullopt);
        return;
    }
    // Copied rather than referenced: the edits below read it, and the selection may change while
    // they take effect.
    const auto selected = m_selection.get();
    if (!selected)
        return;
    if (auto ref = selected->blockRef()) {
        m_core.edit(std::nullopt, [&](ProjectEdits& e) { removeBlock(e, *ref); });
        m_core.setSelection(std::nullopt);
        return;
    }
    switch (selected->kind) {
    case EditorSelection::Kind::slice:
        m_core.edit(std::nullopt,
                    [&](ProjectEdits& e) { e.slices = SliceEdits::removingSlice(e.slices, selected->id); });
        m_core.setSelection(std::nullopt);
        break;
    // Muting a lane leaves it selected, since nothing here clears the selection.
    case EditorSelection::Kind::audio: m_view.editAudioLaneMuted(selected->source, true); break;
    case EditorSelection::Kind::webcam:
        m_core.edit(std::nullopt, [](ProjectEdits& e) { e.webcam.isVisible = false; });
        m_core.setSelection(std::nullopt);
        break;
    case EditorSelection::Kind::music: m_view.removeMusic(); break;
    default: break;
    }
}

// The primary block's id is added to a copy of the extra set; being a set, it would hold that id
// once even if both had it.
BlockIds EditorSelecting::selectedRefs() const {
    const auto& selected = m_selection.get();
    const auto group = selected ? selected->groupID() : std::nullopt;
    if (!group)
        return {};
    BlockIds ids = m_extraSelection.get();
    ids.insert(*group);
    return ids;
}

EditorSelection EditorSelecting::selectionForBlock(const Uuid& id) const {
    if (auto ref = findBlock(m_core.edits(), id))
        return EditorSelection::block(*ref);
    // An id the document does not have still gives a selection, of the zoom kind; callers get no
    // sign that the block was not found.
    return EditorSelection::zoom(id);
}

// Extending toggles one block and keeps the primary block out of the extra set. With A selected
// and B extra, extending with C makes C primary and the extras A and B; extending with B again
// just removes B; extending with A drops A and makes B primary. If either side cannot group, the
// call falls back to a plain selection.
void EditorSelecting::selectBlock(const EditorSelection& selection, bool extend) {
    const auto& current = m_selection.get();
    const auto currentGroup = current ? current->groupID() : std::nullopt;
    const auto newGroup = selection.groupID();
    if (!extend || !currentGroup || !newGroup) {
        m_core.setSelection(selection);
        m_extraSelection.set({});
        return;
    }
    BlockIds extra = m_extraSelection.get();
    if (*newGroup == *currentGroup) {
        if (extra.empty()) {
            m_core.setSelection(std::nullopt);
            return;
        }
        // Copied out before the erase, which destroys the element. Which block is promoted depends
        // on the set's own order.
        const Uuid promoted = *extra.begin();
        extra.erase(promoted);
        m_extraSelection.set(std::move(extra));
        m_core.setSelection(selectionForBlock(promoted));
    } else if (extra.contains(*newGroup)) {
        extra.erase(*newGroup);
        m_extraSelection.set(std::move(extra));
    } else {
        // The old primary joins the extras before the new one replaces it; afterwards its id could
        // no longer be read from the selection.
        extra.insert(*currentGroup);
        m_extraSelection.set(std::move(extra));
        m_core.setSelection(selection);
    }
}

void EditorSelecting::selectAll() {
    const std::vector<BlockRef> refs = allBlockRefs(m_core.edits());
    if (refs.empty())
        return;
    // The first block becomes primary and the rest become extras. The extras are assigned last, so
    // a reaction to the new selection cannot empty them.
    m_core.setSelection(EditorSelection::block(refs.front()));
    BlockIds extra;
    for (std::size_t i = 1; i < refs.size(); ++i)
        extra.insert(refs[i].id);
    m_extraSelection.set(std::move(extra));
}

}  // namespace mirovan
