// Masks in the editor: adding one, editing it by hand, and where masks and the shape
// being worked on show in the preview.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <filesystem>

#include "editor/model/MaskUpdate.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {

double EditorModel::playheadSourceTime() const { return timeline().sourceTime(m_playhead.get()); }

double EditorModel::maskTime(const MaskRegion& mask) const {
    return std::min(std::max(mask.start, playheadSourceTime()), mask.end);
}

std::optional<MaskRegion> EditorModel::storedMask(const Uuid& id) const {
    for (const MaskRegion& mask : m_storedEdits.masks)
        if (mask.id == id)
            return mask;
    return std::nullopt;
}

bool EditorModel::smartMasksInstalled() const {
    return m_services.maskAnalysis && m_services.smartMaskSetup && m_services.smartMaskSetup->isInstalled().get();
}

namespace {

// Holds the installer for as long as its check runs.
Task<void> checkForUpdateOf(std::shared_ptr<SmartMaskSetup> setup) { co_await setup->checkForUpdate(); }

}  // namespace

void EditorModel::checkForSmartMaskUpdate() {
    if (m_services.smartMaskSetup)
        spawn(m_services.main, checkForUpdateOf(m_services.smartMaskSetup)).detach();
}

void EditorModel::addMaskAtPlayhead(MaskStyle style) {
    cancelMaskPicking();
    if (!smartMasksInstalled()) {
        insertPlainMask(style);
        const auto& selected = m_selection.get();
        smartMaskOffer.set(selected && selected->kind == EditorSelection::Kind::mask ? std::optional(selected->id)
                                                                                     : std::nullopt);
        return;
    }
    if (m_isPlaying.get())
        stop();
    setSelection(std::nullopt);
    openPick(MaskPicking::fresh(std::nullopt, false, true, style, SmartMaskPrompt{playheadSourceTime(), {}, {}, {}}),
             false);
}

void EditorModel::insertPlainMask(MaskStyle style) {
    const double duration = recordingDuration();
    const double length = std::min(3.0, duration);
    const double s = std::min(duration - length, playheadSourceTime());
    MaskRegion mask;
    mask.start = s <= 0 ? 0 : s;
    mask.end = s <= 0 ? length : std::min(duration, s + length);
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
    return storedMask(selected->id);
}

std::optional<Rect> EditorModel::maskShapeAtPlayhead(const MaskRegion& mask) const {
    const double t = playheadSourceTime();
    if (!(mask.start <= t && t <= mask.end) || !m_pipeline || !m_pipeline->hasRenderer())
        return std::nullopt;
    if (const auto frames = shapeFrames(mask)) {
        const auto bounds = frames->boundsAt(t);
        if (!bounds)
            return std::nullopt;
        return m_pipeline->canvasRelativeRect(*bounds);
    }
    return m_pipeline->canvasRelativeRect(MaskTrack::rectAt(mask, t));
}

std::optional<Rect> EditorModel::previewRectForVideo(const Rect& rect) const {
    if (!m_pipeline || !m_pipeline->placement())
        return std::nullopt;
    const Rect onCanvas = m_pipeline->canvasRelativeRect(rect);
    const StageCamera& camera = m_shownCamera.get();
    return Rect{{camera.zoom * (onCanvas.minX() - camera.focus.x) + 0.5,
                 camera.zoom * (onCanvas.minY() - camera.focus.y) + 0.5},
                {camera.zoom * onCanvas.width(), camera.zoom * onCanvas.height()}};
}

std::optional<EditorModel::ScreenGeometry> EditorModel::previewScreenGeometry(Size size) const {
    const auto screen = previewRectForVideo({{0, 0}, {1, 1}});
    const auto corner = m_pipeline ? m_pipeline->screenCornerShare() : std::nullopt;
    if (!screen || !corner)
        return std::nullopt;
    return ScreenGeometry{
        {{screen->minX() * size.width, screen->minY() * size.height},
         {screen->width() * size.width, screen->height() * size.height}},
        *corner * size.width * m_shownCamera.get().zoom,
    };
}

void EditorModel::setMaskFrame(const Uuid& id, const Rect& rect, bool movesWholeTrack) {
    if (!m_pipeline || !m_pipeline->placement())
        return;
    const Rect onVideo = m_pipeline->videoRelativeRect(rect);
    const double t = playheadSourceTime();
    edit("frame-" + id.text(), [&](ProjectEdits& e) {
        updateMask(e, id, [&](MaskRegion& mask) {
            // A hand-set frame replaces the smart shape.
            MaskFollowing::dropShape(mask);
            if (mask.track.empty())
                mask.rect = onVideo;
            else
                mask = movesWholeTrack ? MaskTrack::movingTrack(mask, onVideo, t)
                                       : MaskTrack::reshapingTrack(mask, onVideo, t, 0.25);
        });
    });
}

void EditorModel::confirmMaskMoment(const Uuid& id, double time) {
    edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, id, [time](MaskRegion& mask) { mask = MaskTrack::acceptingGuesses(mask, time); });
    });
    if (const auto mask = storedMask(id); mask && !MaskTrack::guessStarts(*mask).empty())
        stepToMaskMoment(*mask, true);
}

void EditorModel::stepToMaskMoment(const MaskRegion& mask, bool forward) {
    const std::vector<double> moments = MaskTrack::guessStarts(mask);
    if (moments.empty())
        return;
    const double t = playheadSourceTime();
    double target = forward ? moments.front() : moments.back();
    if (forward) {
        const auto next = std::find_if(moments.begin(), moments.end(), [t](double m) { return m > t + 0.01; });
        if (next != moments.end())
            target = *next;
    } else {
        const auto previous = std::find_if(moments.rbegin(), moments.rend(), [t](double m) { return m < t - 0.01; });
        if (previous != moments.rend())
            target = *previous;
    }
    const auto output = timeline().outputTime(target);
    if (!output)
        return;
    if (m_isPlaying.get())
        stop();
    setPlayhead(std::min(outputDuration(), std::max(0.0, *output)));
}

void EditorModel::selectMaskAtPreviewPoint(double x, double y) {
    const StageCamera& camera = m_shownCamera.get();
    const double sx = (x - 0.5) / camera.zoom + camera.focus.x;
    const double sy = (y - 0.5) / camera.zoom + camera.focus.y;
    const auto active = MaskTrack::activeAt(m_storedEdits.masks, playheadSourceTime());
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
    if (!current) {
        maskWorkingShape.set(std::nullopt);
        m_outlineTask = TaskHandle();
    }
    const std::optional<Uuid> oldID = old ? std::optional(old->id) : std::nullopt;
    const std::optional<Uuid> newID = current ? std::optional(current->id) : std::nullopt;
    if (oldID == newID)
        return;
    if (!m_isPlaying.get())
        schedulePreview();
}

bool EditorModel::workingShapeIsOffFrame() const {
    const auto& shape = maskWorkingShape.get();
    return shape && std::abs(shape->time - playheadSourceTime()) >= 0.02;
}

void EditorModel::updateWorkingShape(const MaskRegion& mask, double time) {
    if (maskWorkingShape.get())
        return;
    const auto frames = shapeFrames(mask);
    const std::optional<size_t> index = frames ? frames->frameIndex(time) : std::nullopt;
    std::optional<Rect> rect;
    if (index)
        if (const auto outline = frames->outlineOf(*index))
            rect = outline->rect;
    if (!rect && frames)
        rect = frames->boundsAt(time);
    maskWorkingShape.set(MaskWorkingShape{rect.value_or(MaskTrack::rectAt(mask, time)), time, {}, mask.roundness});
    if (!index)
        return;
    // Ends with the follow; and lands only on a working shape of this mask and time.
    m_outlineTask = spawn(m_services.main, runWorkingShapeOutline(weak_from_this(), m_services.maskAnalysis, frames,
                                                                  *index, m_content, mask.id, time));
}

Task<void> EditorModel::runWorkingShapeOutline(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                               std::shared_ptr<const SmartMaskFrames> frames, std::size_t index,
                                               ProjectContent content, Uuid id, double time) {
    std::vector<Point> contour;
    try {
        contour = co_await analysis->outline(frames, index, content);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        co_return;  // the shape stays a rectangle
    }
    auto model = weak.lock();
    if (!model || model->m_closed)
        co_return;
    // Only the shape of the run that asked: a later follow of another mask or time keeps its own.
    const auto& tracking = model->m_maskTracking.get();
    const auto& shape = model->maskWorkingShape.get();
    if (!tracking || tracking->id != id || !shape || shape->time != time)
        co_return;
    MaskWorkingShape outlined = *shape;
    outlined.contour = std::move(contour);
    model->maskWorkingShape.set(std::move(outlined));
}

std::shared_ptr<const SmartMaskFrames> EditorModel::shapeFrames(const MaskRegion& mask) const {
    if (!mask.shapeFile || !m_services.maskAnalysis)
        return nullptr;
    return m_services.maskAnalysis->frames(*mask.shapeFile, m_bundle.url());
}

std::vector<MaskRegion> EditorModel::masksMissingTrackingData() const {
    std::vector<MaskRegion> missing;
    for (const MaskRegion& mask : m_storedEdits.masks) {
        if (!mask.shapeFile)
            continue;
        if (m_services.maskAnalysis) {
            if (!shapeFrames(mask))
                missing.push_back(mask);
            continue;
        }
        std::error_code error;
        // Bundle files are read as regular files only: a link in its place counts as lost.
        if (!std::filesystem::is_regular_file(
                std::filesystem::symlink_status(m_bundle.masksFolder() / *mask.shapeFile, error)))
            missing.push_back(mask);
    }
    return missing;
}

}  // namespace mirovan
