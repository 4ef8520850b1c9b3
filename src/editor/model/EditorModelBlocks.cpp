// Adding and changing zoom blocks.
#include "editor/model/EditorModel.h"

#include <algorithm>

namespace mirovan {

namespace {

// Creates, aims, frames and removes the zoom blocks of the edit document. The methods work out a
// target or a free span from the stored document, the recorded samples or the renderer's phone
// placement, then hand edit() a lambda that changes its copy, mostly through addZoom() and
// updateZoom(). Those helpers keep the blocks sorted by start, the zoom factor in range and the
// origin up to date, and the origin decides which blocks a new round of suggestions replaces.
template <class Block>
std::vector<TimeSpan> spansOf(const std::vector<Block>& blocks) {
    std::vector<TimeSpan> spans;
    spans.reserve(blocks.size());
    for (const Block& block : blocks)
        spans.emplace_back(block.start, block.end);
    return spans;
}

template <class Block>
void insertSorted(std::vector<Block>& blocks, const Block& block) {
    blocks.push_back(block);
    // Stable, so a new block that starts together with an existing one lands after it.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
}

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

Point pointerAt(const std::vector<LiveSample>& samples, double t) {
    const auto sample = LiveSamples::interpolatedAt(samples, t);
    // Without a sample, or with one that has no pointer, the target falls back to 0.5, 0.5.
    return sample && sample->pointer ? *sample->pointer : Point{0.5, 0.5};
}

}  // namespace

// --- Zooms -----------------------------------------------------------------------------------

void EditorModel::addZoomAtPlayhead() {
    // Blocks are stored in recording time while the playhead is in output time, hence the
    // conversion.
    const double s = timeline().sourceTime(m_playhead.get());
    const auto gap = freeGapAround(spansOf(m_storedEdits.zooms), s, recordingDuration());
    // The free time after the playhead must exceed the shortest block, or nothing is added.
    if (!gap || !(gap->second - s > kShortestTimelineBlock))
        return;
    ZoomBlock zoom;
    zoom.start = s;
    // Two seconds, cut at the next block: at s = 5 with free time until 6.2 the zoom runs from 5
    // to 6.2.
    zoom.end = std::min(gap->second, s + 2);
    zoom.zoom = 1.8;
    zoom.target = pointerAt(m_content.log.samples, s);
    zoom.transition = ZoomTransition::smooth;
    zoom.isManual = false;
    zoom.allowsCrop = false;
    zoom.origin = ZoomOrigin::edited;
    edit(std::nullopt, [&](ProjectEdits& e) { addZoom(e, zoom); });
    setSelection(EditorSelection::zoom(zoom.id));
}

std::optional<ZoomBlock> EditorModel::selectedZoom() const {
    return selectedOf(m_selection.get(), EditorSelection::Kind::zoom, m_storedEdits.zooms);
}

void EditorModel::aimZoomAtTaps(const Uuid& id) {
    auto zoom = std::find_if(m_storedEdits.zooms.begin(), m_storedEdits.zooms.end(),
                             [&](const ZoomBlock& z) { return z.id == id; });
    if (zoom == m_storedEdits.zooms.end())
        return;
    Point sum;
    int count = 0;
    for (const TapEvent& tap : m_taps) {
        // The start counts and the end does not, so a tap on the border of two touching blocks
        // belongs to the later one.
        if (zoom->start <= tap.time && tap.time < zoom->end) {
            sum.x += tap.point.x;
            sum.y += tap.point.y;
            ++count;
        }
    }
    // Taps at (0.2, 0.4) and (0.6, 0.8) give (0.4, 0.6). The iterator points into the stored
    // document, so it is read here, before edit() replaces that document.
    const Point target = count ? Point{sum.x / count, sum.y / count} : pointerAt(m_content.log.samples, zoom->start);
    edit(std::nullopt, [&](ProjectEdits& e) {
        updateZoom(e, id, [&](ZoomBlock& z) {
            z.target = target;
            z.isManual = false;
            z.origin = ZoomOrigin::edited;
        });
    });
}

std::optional<PhonePlacement> EditorModel::placement() const {
    return m_pipeline ? m_pipeline->placement() : std::nullopt;
}

std::optional<double> EditorModel::zoomLimit() const { return m_pipeline ? m_pipeline->zoomLimit() : std::nullopt; }

void EditorModel::frameZoom(const Uuid& id, const Rect& rect) {
    const auto placement = m_pipeline ? m_pipeline->placement() : std::nullopt;
    if (!placement)
        return;
    const ZoomBlock::Framing framing = ZoomBlock::fitFrame(rect, *placement);
    // The key holds the block's id, so a drag that reframes one zoom merges into one undo step
    // while another zoom gets its own.
    edit("frame-" + id.text(), [&](ProjectEdits& e) {
        updateZoom(e, id, [&](ZoomBlock& z) {
            z.target = framing.target;
            z.zoom = framing.zoom;
            z.isManual = true;
            z.origin = ZoomOrigin::edited;
        });
    });
}

void EditorModel::removeZoom(const Uuid& id) {
    edit(std::nullopt, [&](ProjectEdits& e) {
        std::erase_if(e.zooms, [&](const ZoomBlock& zoom) { return zoom.id == id; });
    });
    if (m_selection.get() == EditorSelection::zoom(id))
        setSelection(std::nullopt);
}

void EditorModel::removeSuggestedZooms() { editRemoveSuggestions(); }

int EditorModel::suggestionCount() const {
    return static_cast<int>(std::count_if(m_storedEdits.zooms.begin(), m_storedEdits.zooms.end(),
                                          [](const ZoomBlock& zoom) { return zoom.origin == ZoomOrigin::suggested; }));
}

void EditorModel::addZoom(ProjectEdits& edits, const ZoomBlock& zoom) {
    insertSorted(edits.zooms, zoom);
    // Set in the same edit as the new block, so one undo takes back both.
    edits.cameraMode = CameraMode::zoomBlocks;
}

void EditorModel::updateZoom(ProjectEdits& edits, const Uuid& id, const std::function<void(ZoomBlock&)>& change) {
    for (ZoomBlock& zoom : edits.zooms) {
        if (zoom.id != id)
            continue;
        change(zoom);
        // A suggestion that was changed by hand stops being one, so the next replaceSuggestions()
        // keeps it.
        if (zoom.origin == ZoomOrigin::suggested)
            zoom.origin = ZoomOrigin::edited;
        // Runs after the change, whatever it wrote: 4.5 becomes 3.0 and 1.0 becomes 1.2.
        zoom.zoom = std::clamp(zoom.zoom, 1.2, 3.0);
        return;
    }
}

void EditorModel::keepZoom(ProjectEdits& edits, const Uuid& id) {
    for (ZoomBlock& zoom : edits.zooms)
        if (zoom.id == id)
            zoom.origin = ZoomOrigin::edited;
}

void EditorModel::replaceSuggestions(ProjectEdits& edits, const std::vector<ZoomBlock>& suggestions) {
    std::vector<ZoomBlock> kept;
    // Old suggestions are left out before merging, so suggesting twice replaces them instead of
    // piling them up.
    for (const ZoomBlock& zoom : edits.zooms)
        if (zoom.origin != ZoomOrigin::suggested)
            kept.push_back(zoom);
    edits.zooms = ZoomBlock::mergeSuggestions(kept, suggestions);
    edits.cameraMode = CameraMode::zoomBlocks;
}

}  // namespace mirovan
