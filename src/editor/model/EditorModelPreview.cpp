// The still preview of the playhead while playback is stopped.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

// Does nothing without a pipeline or once the model is closed. The revision goes up only after the
// pipeline has its new edits, and a fresh still is scheduled only while playback is stopped.
void EditorModel::rebuildRenderer(bool reusesLayers) {
    if (!m_pipeline || m_closed)
        return;
    m_pipeline->rebuild(renderedEdits(), m_still.previewDetail(), reusesLayers);
    m_rendererRevision.set(m_rendererRevision.get() + 1);
    if (!m_playback.isPlaying().get())
        m_still.schedulePreview();
}

ProjectEdits EditorModel::renderedEdits() const {
    ProjectEdits edits = m_storedEdits;
    // A pick sees the recording unmasked.
    if (m_picking.maskPicking().get())
        edits.masks.clear();
    // The spring's x, y and scale stand in for the stored place in this copy only, so the stored
    // edits go on holding the target.
    if (const std::optional<PhoneSpring>& spring = m_phoneMotion.spring()) {
        edits.look.stagePhoneOffset = {spring->position[0], spring->position[1]};
        edits.look.stagePhoneScale = spring->position[2];
    }
    return edits;
}

// Tells whether the stopped preview serves a mask pick or a selected zoom or mask. Playback is
// tested first, so it rules out both.
bool EditorModel::editingStateChanged() const {
    if (m_playback.isPlaying().get())
        return false;
    if (m_picking.maskPicking().get())
        return true;
    const auto& selected = m_selecting.selection().get();
    return selected && (selected->kind == EditorSelection::Kind::zoom || selected->kind == EditorSelection::Kind::mask);
}

EditingOverrides EditorModel::stillOverrides() const {
    EditingOverrides overrides;
    const bool editing = editingStateChanged();
    // A zoom or mask being edited is framed on the whole stage, camera at rest.
    if (editing)
        overrides.camera = StageCamera{{0.5, 0.5}, 1};
    const auto& tracking = m_following.maskTracking().get();
    // A mask being tracked is left out of the still and wins over the selected one, so the two
    // overrides are not set together. During a pick no mask is marked as selected.
    if (tracking)
        overrides.excluded = tracking->id;
    else if (editing && !m_picking.maskPicking().get())
        if (const auto mask = masks().selectedMask())
            overrides.selected = mask->id;
    return overrides;
}

std::optional<PhonePlacement> EditorModel::placement() const {
    return m_pipeline ? m_pipeline->placement() : std::nullopt;
}

std::optional<double> EditorModel::zoomLimit() const { return m_pipeline ? m_pipeline->zoomLimit() : std::nullopt; }

}  // namespace mirovan
