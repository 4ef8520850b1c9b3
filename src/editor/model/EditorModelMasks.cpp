// Masks in the editor: adding one, picking one in the preview, and the run that follows
// a mask through the recording.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <filesystem>

#include "model/mask/MaskTrack.h"

namespace mirovan {

void EditorModel::addMaskAtPlayhead(MaskStyle style) {
    const double duration = recordingDuration();
    const double length = std::min(3.0, duration);
    MaskRegion mask;
    mask.start = std::clamp(timeline().sourceTime(m_playhead.get()), 0.0, std::max(0.0, duration - length));
    mask.end = mask.start + length;
    mask.rect = {{0.1, 0.4}, {0.8, 0.2}};
    mask.style = style;
    mask.strength = 0.6;
    mask.roundness = 0.25;
    mask.softEdge = true;
    mask.transition = MaskTransition::none;
    edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    setSelection(EditorSelection::mask(mask.id));
}

std::optional<MaskRegion> EditorModel::selectedMask() const {
    const auto& selected = m_selection.get();
    if (!selected || selected->kind != EditorSelection::Kind::mask)
        return std::nullopt;
    for (const MaskRegion& mask : m_edits.masks)
        if (mask.id == selected->id)
            return mask;
    return std::nullopt;
}

std::optional<Rect> EditorModel::maskShapeAtPlayhead(const MaskRegion& mask) const {
    const double t = timeline().sourceTime(m_playhead.get());
    if (!(mask.start <= t && t < mask.end))
        return std::nullopt;
    const Rect onVideo = MaskTrack::rectAt(mask, t);
    return m_pipeline ? m_pipeline->canvasRelativeRect(onVideo) : onVideo;
}

std::optional<Rect> EditorModel::previewRectFromRecording(const Rect& rect) const {
    if (!m_pipeline || !m_pipeline->placement())
        return std::nullopt;
    const Rect onCanvas = m_pipeline->canvasRelativeRect(rect);
    const StageCamera& camera = m_shownCamera.get();
    return Rect{{camera.zoom * (onCanvas.minX() - camera.focus.x) + 0.5,
                 camera.zoom * (onCanvas.minY() - camera.focus.y) + 0.5},
                {camera.zoom * onCanvas.width(), camera.zoom * onCanvas.height()}};
}

void EditorModel::frameMask(const Uuid& id, const Rect& rect, bool movesWholeTrack) {
    if (!m_pipeline || !m_pipeline->placement())
        return;
    const Rect onVideo = m_pipeline->videoRelativeRect(rect);
    const double t = timeline().sourceTime(m_playhead.get());
    edit("frame-" + id.text(), [&](ProjectEdits& e) {
        for (MaskRegion& mask : e.masks) {
            if (mask.id != id)
                continue;
            // A hand-set frame replaces the smart shape.
            mask.shapeFile.reset();
            mask.shapePrompt.reset();
            mask.shapeFixes.clear();
            if (mask.track.empty())
                mask.rect = onVideo;
            else
                mask = movesWholeTrack ? MaskTrack::movingTrack(mask, onVideo, t)
                                       : MaskTrack::reshapingTrack(mask, onVideo, t, 0.25);
        }
    });
}

void EditorModel::selectMaskAt(double x, double y) {
    const StageCamera& camera = m_shownCamera.get();
    const double sx = (x - 0.5) / camera.zoom + camera.focus.x;
    const double sy = (y - 0.5) / camera.zoom + camera.focus.y;
    const auto active = MaskTrack::activeAt(m_edits.masks, timeline().sourceTime(m_playhead.get()));
    for (auto mask = active.rbegin(); mask != active.rend(); ++mask) {
        const auto shape = maskShapeAtPlayhead(*mask);
        if (shape && shape->minX() <= sx && sx < shape->maxX() && shape->minY() <= sy && sy < shape->maxY()) {
            setSelection(EditorSelection::mask(mask->id));
            return;
        }
    }
    setSelection(std::nullopt);
}

void EditorModel::setMaskTracking(std::optional<MaskTracking> tracking) {
    const std::optional<MaskTracking> old = m_maskTracking.get();
    m_maskTracking.set(std::move(tracking));
    maskTrackingDidChange(old);
}

void EditorModel::maskTrackingDidChange(const std::optional<MaskTracking>& old) {
    const auto& current = m_maskTracking.get();
    if (!current)
        maskWorkingShape.set(std::nullopt);
    const std::optional<Uuid> oldID = old ? std::optional(old->id) : std::nullopt;
    const std::optional<Uuid> newID = current ? std::optional(current->id) : std::nullopt;
    if (oldID == newID)
        return;
    if (!m_isPlaying.get())
        schedulePreview();
}

std::vector<MaskRegion> EditorModel::masksMissingTrackingData() const {
    std::vector<MaskRegion> missing;
    for (const MaskRegion& mask : m_edits.masks) {
        if (!mask.shapeFile)
            continue;
        std::error_code error;
        // Bundle files are read as regular files only: a link in its place counts as lost.
        if (!std::filesystem::is_regular_file(
                std::filesystem::symlink_status(m_bundle.masksFolder() / *mask.shapeFile, error)))
            missing.push_back(mask);
    }
    return missing;
}

}  // namespace mirovan
