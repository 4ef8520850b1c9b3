// Masks in the editor: adding one, editing it by hand, and where masks and the shape
// being worked on show in the preview.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <filesystem>

#include "editor/model/MaskUpdate.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {

namespace {

// Holds the installer for as long as its check runs.
Task<void> checkForUpdateOf(std::shared_ptr<SmartMaskSetup> setup) { co_await setup->checkForUpdate(); }

}  // namespace

// Starts the check and returns at once, and without an installer it does nothing. The detached
// task holds the installer and not the model, so it can outlive the editor.
void EditorModel::checkForSmartMaskUpdate() {
    if (m_services.smartMaskSetup)
        spawn(m_services.main, checkForUpdateOf(m_services.smartMaskSetup)).detach();
}

// Takes one of two paths. Without smart masks a plain mask goes into the project right away and
// its id is put in the offer; with them, only a pick is opened here and the project's masks are
// not yet touched.
void EditorModel::addMaskAtPlayhead(MaskStyle style) {
    cancelMaskPicking();
    if (!smartMasksInstalled()) {
        insertPlainMask(style);
        // insertPlainMask returns nothing, so the new mask's id is read back from the selection it
        // has just set.
        const auto& selected = m_selection.get();
        smartMaskOffer.set(selected && selected->kind == EditorSelection::Kind::mask ? std::optional(selected->id)
                                                                                     : std::nullopt);
        return;
    }
    // The prompt below records the playhead's time, so playback has to stop before that time is
    // read.
    if (m_playback.isPlaying().get())
        m_playback.stop();
    setSelection(std::nullopt);
    m_picking.openPick(
        MaskPicking::fresh(std::nullopt, false, true, style, SmartMaskPrompt{playheadSourceTime(), {}, {}, {}}), false);
}

void EditorModel::insertPlainMask(MaskStyle style) {
    // The mask lasts three seconds, or the whole recording if that is shorter, and is moved back
    // to fit at the end. With 10 s recorded and the playhead at 9, the start is min(7, 9) = 7 and
    // the mask runs from 7 to 10; a 2 s recording gets a mask from 0 to 2.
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

// The result is relative to the canvas, before the camera's zoom. Both ends of the mask's time
// range count as inside. Shape frames take precedence over the track: if they have no bounds at
// this moment the result is empty, with no fallback to the track's rect.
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

// Goes from video to canvas, then through the camera, which puts its focus at the preview's
// centre. With zoom 2 and focus x 0.25, canvas x 0.25 lands at 0.5 and 0.5 lands at 1. Results may
// fall outside 0 to 1 when zoomed in.
std::optional<Rect> EditorModel::previewRectForVideo(const Rect& rect) const {
    if (!m_pipeline || !m_pipeline->placement())
        return std::nullopt;
    const Rect onCanvas = m_pipeline->canvasRelativeRect(rect);
    const StageCamera& camera = m_still.shownCamera().get();
    return Rect{{camera.zoom * (onCanvas.minX() - camera.focus.x) + 0.5,
                 camera.zoom * (onCanvas.minY() - camera.focus.y) + 0.5},
                {camera.zoom * onCanvas.width(), camera.zoom * onCanvas.height()}};
}

std::optional<EditorModel::ScreenGeometry> EditorModel::previewScreenGeometry(Size size) const {
    const auto screen = previewRectForVideo({{0, 0}, {1, 1}});
    const auto corner = m_pipeline ? m_pipeline->screenCornerShare() : std::nullopt;
    if (!screen || !corner)
        return std::nullopt;
    // The corner is a share of the width alone, so it is scaled by width and zoom and never by
    // height.
    return ScreenGeometry{
        {{screen->minX() * size.width, screen->minY() * size.height},
         {screen->width() * size.width, screen->height() * size.height}},
        *corner * size.width * m_still.shownCamera().get().zoom,
    };
}

// The rect comes in relative to the canvas but is stored relative to the video, so nothing can be
// done without a placement. movesWholeTrack matters only for a mask that has a track; otherwise
// its single rect is replaced.
void EditorModel::dragMaskFrame(const Uuid& id, const Rect& rect, bool movesWholeTrack) {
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
    // The mask is read again because the edit may have changed which guesses are left.
    if (const auto mask = storedMask(id); mask && !MaskTrack::guessStarts(*mask).empty())
        stepToMaskMoment(*mask, true);
}

// Steps to the nearest guess in the given direction and wraps round at the ends. With guesses at
// 2, 5 and 9, forward from 5 gives 9, and forward from 9 gives 2. The search takes the first
// match, so it relies on the guesses being in ascending order.
void EditorModel::stepToMaskMoment(const MaskRegion& mask, bool forward) {
    const std::vector<double> moments = MaskTrack::guessStarts(mask);
    if (moments.empty())
        return;
    const double t = playheadSourceTime();
    double target = forward ? moments.front() : moments.back();
    if (forward) {
        // The 0.01 s margin keeps the guess under the playhead from being found again, which would
        // leave the step stuck in place.
        const auto next = std::find_if(moments.begin(), moments.end(), [t](double m) { return m > t + 0.01; });
        if (next != moments.end())
            target = *next;
    } else {
        const auto previous = std::find_if(moments.rbegin(), moments.rend(), [t](double m) { return m < t - 0.01; });
        if (previous != moments.rend())
            target = *previous;
    }
    // Guesses are in recording time while the playhead is set in output time. A guess with no
    // output time leaves both playhead and playback as they were.
    const auto output = timeline().outputTime(target);
    if (!output)
        return;
    if (m_playback.isPlaying().get())
        m_playback.stop();
    setPlayhead(std::min(outputDuration(), std::max(0.0, *output)));
}

// Undoes the camera step of previewRectForVideo, so the point can be compared with canvas-relative
// shapes: with zoom 2 and focus x 0.25, preview x 1 becomes 0.5. A point that hits no mask clears
// the selection.
void EditorModel::selectMaskAt(double x, double y) {
    const StageCamera& camera = m_still.shownCamera().get();
    const double sx = (x - 0.5) / camera.zoom + camera.focus.x;
    const double sy = (y - 0.5) / camera.zoom + camera.focus.y;
    const auto active = MaskTrack::activeAt(m_storedEdits.masks, playheadSourceTime());
    // Goes from the back, so where masks overlap the later one in the active list wins.
    for (auto mask = active.rbegin(); mask != active.rend(); ++mask) {
        const auto shape = maskShapeAtPlayhead(*mask);
        if (shape && shape->minX() <= sx && sx < shape->maxX() && shape->minY() <= sy && sy < shape->maxY()) {
            setSelection(EditorSelection::mask(mask->id));
            return;
        }
    }
    setSelection(std::nullopt);
}

bool EditorModel::workingShapeIsOffFrame() const {
    const auto& shape = maskWorkingShape.get();
    return shape && std::abs(shape->time - playheadSourceTime()) >= 0.02;
}

std::vector<MaskRegion> EditorModel::masksMissingTrackingData() const {
    std::vector<MaskRegion> missing;
    for (const MaskRegion& mask : m_storedEdits.masks) {
        if (!mask.shapeFile)
            continue;
        // With analysis at hand a mask counts as missing when its shape frames can't be had, even
        // if the file exists; without it, only the file's presence is tested.
        if (m_services.maskAnalysis) {
            if (!shapeFrames(mask))
                missing.push_back(mask);
            continue;
        }
        // Passing an error code keeps a failed lookup from throwing; the status then isn't a
        // regular file, so the mask is listed as missing.
        std::error_code error;
        // Bundle files are read as regular files only: a link in its place counts as lost.
        if (!std::filesystem::is_regular_file(
                std::filesystem::symlink_status(m_bundle.masksFolder() / *mask.shapeFile, error)))
            missing.push_back(mask);
    }
    return missing;
}

}  // namespace mirovan
