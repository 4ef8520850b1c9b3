// Adding, aiming and removing zoom blocks, and the zooms suggested from touches.
#include "editor/model/EditorZooms.h"

#include <algorithm>

#include "editor/model/TimedBlockLists.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditOperations.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/zoom/ZoomSuggestion.h"

namespace mirovan {

namespace {

// Creates, aims, frames and removes zoom blocks, and fills in suggestions worked out from the
// recording's touches. Each change goes through the core's edit, and the static helpers at the end
// do the work on the ProjectEdits it passes in. A block's origin decides its fate: suggested
// blocks are swapped out by the next round of suggestions, while edited ones are kept. Suggestions
// take an asynchronous path, in which a coroutine works on its own copy of the content and returns
// to the document only if the editor is still open.
Point pointerAt(const std::vector<LiveSample>& samples, double t) {
    const auto sample = LiveSamples::interpolatedAt(samples, t);
    return sample && sample->pointer ? *sample->pointer : Point{0.5, 0.5};
}

}  // namespace

EditorZooms::EditorZooms(EditorCore& core, const std::unique_ptr<FramePipeline>& pipeline,
                         const std::vector<TapEvent>& taps)
    : m_core(core), m_pipeline(pipeline), m_taps(taps) {}

void EditorZooms::addZoomAtPlayhead() {
    const double s = m_core.timeline().sourceTime(m_core.playhead().get());
    const auto gap = freeGapAround(spansOf(m_core.edits().zooms), s, m_core.recordingDuration());
    // Only the room after the playhead counts, since the block starts there and grows forward; at
    // or below the shortest length nothing is added.
    if (!gap || !(gap->second - s > kShortestTimelineBlock))
        return;
    ZoomBlock zoom;
    zoom.start = s;
    // Two seconds, or less where the next block is near: at 5 with the gap ending at 6.2, the
    // block runs from 5 to 6.2.
    zoom.end = std::min(gap->second, s + 2);
    zoom.zoom = 1.8;
    zoom.target = pointerAt(m_core.content().log.samples, s);
    zoom.transition = ZoomTransition::smooth;
    zoom.isManual = false;
    zoom.allowsCrop = false;
    zoom.origin = ZoomOrigin::edited;
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { addZoom(e, zoom); });
    m_core.setSelection(EditorSelection::zoom(zoom.id));
}

std::optional<ZoomBlock> EditorZooms::selectedZoom() const {
    return selectedOf(m_core.selection().get(), EditorSelection::Kind::zoom, m_core.edits().zooms);
}

// Aims at the mean of the taps inside the block: taps at (0.2, 0.4) and (0.4, 0.6) give (0.3,
// 0.5). Without taps it takes the pointer at the block's start, or the centre if there is none. An
// unknown id does nothing.
void EditorZooms::aimZoomAtTaps(const Uuid& id) {
    const std::vector<ZoomBlock>& zooms = m_core.edits().zooms;
    auto zoom = std::find_if(zooms.begin(), zooms.end(), [&](const ZoomBlock& z) { return z.id == id; });
    if (zoom == zooms.end())
        return;
    Point sum;
    int count = 0;
    for (const TapEvent& tap : m_taps) {
        // The end is exclusive, so a tap exactly where two blocks meet counts for the later one
        // only.
        if (zoom->start <= tap.time && tap.time < zoom->end) {
            sum.x += tap.point.x;
            sum.y += tap.point.y;
            ++count;
        }
    }
    // Worked out before the edit, so the change does not read through an iterator into the list
    // being edited.
    const Point target =
        count ? Point{sum.x / count, sum.y / count} : pointerAt(m_core.content().log.samples, zoom->start);
    m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        updateZoom(e, id, [&](ZoomBlock& z) {
            z.target = target;
            z.isManual = false;
            z.origin = ZoomOrigin::edited;
        });
    });
}

void EditorZooms::frameZoom(const Uuid& id, const Rect& rect) {
    // The frame can only be turned into a target and a zoom against the renderer's placement;
    // without one the block is left as it is.
    const auto placement = m_pipeline ? m_pipeline->placement() : std::nullopt;
    if (!placement)
        return;
    const ZoomBlock::Framing framing = ZoomBlock::fitFrame(rect, *placement);
    m_core.edit("frame-" + id.text(), [&](ProjectEdits& e) {
        updateZoom(e, id, [&](ZoomBlock& z) {
            z.target = framing.target;
            z.zoom = framing.zoom;
            // Marks the target as set by hand; aimZoomAtTaps clears this again.
            z.isManual = true;
            z.origin = ZoomOrigin::edited;
        });
    });
}

void EditorZooms::removeZoom(const Uuid& id) {
    m_core.edit(std::nullopt,
                [&](ProjectEdits& e) { std::erase_if(e.zooms, [&](const ZoomBlock& zoom) { return zoom.id == id; }); });
    // The selection is dropped only if it pointed at the removed block; another selected item
    // stays selected.
    if (m_core.selection().get() == EditorSelection::zoom(id))
        m_core.setSelection(std::nullopt);
}

void EditorZooms::removeSuggestedZooms() { editRemoveSuggestions(); }

int EditorZooms::suggestionCount() const {
    const std::vector<ZoomBlock>& zooms = m_core.edits().zooms;
    return static_cast<int>(std::count_if(zooms.begin(), zooms.end(),
                                          [](const ZoomBlock& zoom) { return zoom.origin == ZoomOrigin::suggested; }));
}

// --- Suggestions from touches ----------------------------------------------------------------

void EditorZooms::suggestZooms() {
    if (m_core.isClosed() || !m_core.services().grabEventFrames)
        return;
    // The content is taken by value into the coroutine, so later edits do not change what it works
    // on. Storing the new handle replaces that of an earlier run.
    m_zoomSuggestion = spawn(m_core.services().main,
                             runZoomSuggestion(m_core.weak(this), m_core.services().grabEventFrames, m_core.content()));
}

void EditorZooms::endForClosing() { m_zoomSuggestion = TaskHandle(); }

Task<void> EditorZooms::runZoomSuggestion(EditorPartRef<EditorZooms> self, EditorServices::GrabEventFrames grab,
                                          ProjectContent content) {
    const std::vector<TouchGesture> gestures = LiveSamples::touchGestures(content.log.samples);
    const std::map<double, TapEffect> effects = co_await grab(gestures, content);
    // The editor is held weakly across the wait and looked up again here, so a result that arrives
    // after closing is discarded.
    auto zooms = self.lock();
    if (!zooms || zooms->m_core.isClosed())
        co_return;
    const std::vector<ZoomBlock> suggestions = suggestZoomBlocks(gestures, effects, content.meta.duration);
    zooms->m_core.edit(std::nullopt, [&](ProjectEdits& e) { replaceSuggestions(e, suggestions); });
    // The selected block may have been one of the suggestions just replaced.
    zooms->m_core.setSelection(std::nullopt);
}

// --- The specialised edits -------------------------------------------------------------------

void EditorZooms::editKeepSuggestedZooms() {
    m_core.edit(std::nullopt, [](ProjectEdits& e) {
        // Once marked as edited, these blocks survive both editRemoveSuggestions and the next
        // suggestZooms.
        for (ZoomBlock& zoom : e.zooms)
            if (zoom.origin == ZoomOrigin::suggested)
                zoom.origin = ZoomOrigin::edited;
    });
}
void EditorZooms::editRemoveSuggestions() {
    m_core.edit(std::nullopt, [](ProjectEdits& e) {
        std::erase_if(e.zooms, [](const ZoomBlock& zoom) { return zoom.origin == ZoomOrigin::suggested; });
    });
}
void EditorZooms::editReplaceZooms(std::vector<ZoomBlock> zooms) {
    m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        e.zooms = zooms;
        // Switching the camera mode along with the list puts both into one edit.
        e.cameraMode = CameraMode::zoomBlocks;
    });
}

// --- Changes of a document -------------------------------------------------------------------

void EditorZooms::addZoom(ProjectEdits& edits, const ZoomBlock& zoom) {
    insertSorted(edits.zooms, zoom);
    edits.cameraMode = CameraMode::zoomBlocks;
}

void EditorZooms::updateZoom(ProjectEdits& edits, const Uuid& id, const std::function<void(ZoomBlock&)>& change) {
    for (ZoomBlock& zoom : edits.zooms) {
        if (zoom.id != id)
            continue;
        // The caller's change runs first, so the two rules below hold whatever it did. A touched
        // suggestion becomes an edited block and is no longer replaced by new suggestions.
        change(zoom);
        if (zoom.origin == ZoomOrigin::suggested)
            zoom.origin = ZoomOrigin::edited;
        // A framing that asks for 4.2 ends at 3.0, and one that asks for 1.05 at 1.2.
        zoom.zoom = std::clamp(zoom.zoom, 1.2, 3.0);
        return;
    }
}

void EditorZooms::keepZoom(ProjectEdits& edits, const Uuid& id) {
    for (ZoomBlock& zoom : edits.zooms)
        if (zoom.id == id)
            zoom.origin = ZoomOrigin::edited;
}

void EditorZooms::replaceSuggestions(ProjectEdits& edits, const std::vector<ZoomBlock>& suggestions) {
    // Old suggestions are left out before merging, so repeated runs do not pile up; the edited
    // blocks go into the merge with the new suggestions.
    std::vector<ZoomBlock> kept;
    for (const ZoomBlock& zoom : edits.zooms)
        if (zoom.origin != ZoomOrigin::suggested)
            kept.push_back(zoom);
    edits.zooms = ZoomBlock::mergeSuggestions(kept, suggestions);
    edits.cameraMode = CameraMode::zoomBlocks;
}

}  // namespace mirovan
