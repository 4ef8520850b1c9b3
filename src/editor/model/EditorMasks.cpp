// Masks in the editor: adding one, editing it by hand, and where masks and the shape
// being worked on show in the preview.
#include "editor/model/EditorMasks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "analysis/install/SmartMaskSetup.h"
#include "editor/model/MaskUpdate.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskTrack.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

// Holds the installer for as long as its check runs.
Task<void> checkForUpdateOf(std::shared_ptr<SmartMaskSetup> setup) { co_await setup->checkForUpdate(); }

}  // namespace

void EditorMasks::checkForSmartMaskUpdate() {
    const EditorServices& services = m_core.services();
    // Without an installer service nothing is started. The task is detached and owns its copy of
    // the shared pointer, so it does not depend on this handle, which may be gone before the check
    // ends.
    if (services.smartMaskSetup)
        spawn(services.main, checkForUpdateOf(services.smartMaskSetup)).detach();
}

void EditorMasks::addMaskAtPlayhead(MaskStyle style) {
    // An open pick ends before either branch runs, so a plain mask is never added underneath a
    // pick that is still going.
    m_picking.cancelMaskPicking();
    if (!m_core.smartMasksInstalled()) {
        insertPlainMask(style);
        // insertPlainMask returns no id, so the new mask is found through the selection it has
        // just set. The kind is checked because a selection can also name other blocks, whose ids
        // mean nothing to the setup offer.
        const auto& selected = m_core.selection().get();
        m_following.setSmartMaskOffer(
            selected && selected->kind == EditorSelection::Kind::mask ? std::optional(selected->id) : std::nullopt);
        return;
    }
    // Playback stops before the prompt takes its time from the playhead, so the pick is tied to
    // the frame that stays on show.
    if (m_playback.isPlaying().get())
        m_playback.stop();
    m_core.setSelection(std::nullopt);
    // The prompt holds a time but no clicks yet, so the selector is not run on opening; it has
    // nothing to answer until the first click or band.
    m_picking.openPick(
        MaskPicking::fresh(std::nullopt, false, true, style, SmartMaskPrompt{m_core.playheadSourceTime(), {}, {}, {}}),
        false);
}

void EditorMasks::insertPlainMask(MaskStyle style) {
    const double duration = m_core.recordingDuration();
    // A mask near the end is moved back rather than cut short. With a 10 s recording and the
    // playhead at 9 s, s becomes min(7, 9) = 7 and the mask covers 7 to 10. A 2 s recording gives
    // length 2 and s = 0, so the mask covers all of it.
    const double length = std::min(3.0, duration);
    const double s = std::min(duration - length, m_core.playheadSourceTime());
    MaskRegion mask;
    mask.start = s <= 0 ? 0 : s;
    mask.end = s <= 0 ? length : std::min(duration, s + length);
    // Fractions of the recording's picture: a centred band from 0.1 to 0.9 across and from 0.4 to
    // 0.6 down.
    mask.rect = {{0.1, 0.4}, {0.8, 0.2}};
    mask.style = style;
    mask.strength = 0.6;
    mask.roundness = 0.25;
    mask.softEdge = true;
    mask.transition = MaskTransition::none;
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    m_core.setSelection(EditorSelection::mask(mask.id));
}

std::optional<MaskRegion> EditorMasks::selectedMask() const {
    const auto& selected = m_core.selection().get();
    if (!selected || selected->kind != EditorSelection::Kind::mask)
        return std::nullopt;
    return m_core.storedMask(selected->id);
}

std::optional<Rect> EditorMasks::maskShapeAtPlayhead(const MaskRegion& mask) const {
    const double t = m_core.playheadSourceTime();
    if (!(mask.start <= t && t <= mask.end) || !m_pipeline || !m_pipeline->hasRenderer())
        return std::nullopt;
    // Shape frames take precedence over the track. When they hold no bounds for this time the mask
    // is not shown, and there is no fallback to the track's rectangle. A mask without readable
    // frames does use its track.
    if (const auto frames = m_core.shapeFrames(mask)) {
        const auto bounds = frames->boundsAt(t);
        if (!bounds)
            return std::nullopt;
        return m_pipeline->canvasRelativeRect(*bounds);
    }
    return m_pipeline->canvasRelativeRect(MaskTrack::rectAt(mask, t));
}

std::optional<Rect> EditorMasks::previewRectForVideo(const Rect& rect) const {
    if (!m_pipeline || !m_pipeline->placement())
        return std::nullopt;
    const Rect onCanvas = m_pipeline->canvasRelativeRect(rect);
    const StageCamera& camera = m_still.shownCamera().get();
    // The camera's focus lands in the middle of the preview and distances from it grow with the
    // zoom. With zoom 2 and focus 0.5, a canvas x of 0.6 shows at 2 * 0.1 + 0.5 = 0.7, and a width
    // of 0.1 becomes 0.2. selectMaskAt undoes the same formula, so the two must change together.
    return Rect{{camera.zoom * (onCanvas.minX() - camera.focus.x) + 0.5,
                 camera.zoom * (onCanvas.minY() - camera.focus.y) + 0.5},
                {camera.zoom * onCanvas.width(), camera.zoom * onCanvas.height()}};
}

std::optional<EditorMasks::ScreenGeometry> EditorMasks::previewScreenGeometry(Size size) const {
    const auto screen = previewRectForVideo({{0, 0}, {1, 1}});
    const auto corner = m_pipeline ? m_pipeline->screenCornerShare() : std::nullopt;
    if (!screen || !corner)
        return std::nullopt;
    // The rectangle already contains the camera's zoom through previewRectForVideo, but the corner
    // share does not, so the radius is multiplied by it here.
    return ScreenGeometry{
        {{screen->minX() * size.width, screen->minY() * size.height},
         {screen->width() * size.width, screen->height() * size.height}},
        *corner * size.width * m_still.shownCamera().get().zoom,
    };
}

void EditorMasks::dragMaskFrame(const Uuid& id, const Rect& rect, bool movesWholeTrack) {
    if (!m_pipeline || !m_pipeline->placement())
        return;
    const Rect onVideo = m_pipeline->videoRelativeRect(rect);
    const double t = m_core.playheadSourceTime();
    // The key is the same for every move of one mask's frame, which is what lets the history join
    // a drag into one step.
    m_core.edit("frame-" + id.text(), [&](ProjectEdits& e) {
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

void EditorMasks::confirmMaskMoment(const Uuid& id, double time) {
    m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, id, [time](MaskRegion& mask) { mask = MaskTrack::acceptingGuesses(mask, time); });
    });
    // The mask is read again after the edit, because the guesses still open are those left in the
    // stored document.
    if (const auto mask = m_core.storedMask(id); mask && !MaskTrack::guessStarts(*mask).empty())
        stepToMaskMoment(*mask, true);
}

void EditorMasks::stepToMaskMoment(const MaskRegion& mask, bool forward) {
    const std::vector<double> moments = MaskTrack::guessStarts(mask);
    if (moments.empty())
        return;
    const double t = m_core.playheadSourceTime();
    // The target starts as the wrap-around: going forward past the last moment leads to the first,
    // and going back before the first leads to the last. With moments at 2, 5 and 8, forward from
    // 5 gives 8 and forward from 8 gives 2. The margin of 0.01 keeps a playhead standing on a
    // moment from finding that same one. The search takes the first match, so the moments have to
    // be in ascending order.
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
    // Moments are in recording time and the playhead is in output time. A moment with no place in
    // the output leaves both the playhead and running playback untouched.
    const auto output = m_core.timeline().outputTime(target);
    if (!output)
        return;
    if (m_playback.isPlaying().get())
        m_playback.stop();
    m_core.setPlayhead(std::min(m_core.outputDuration(), std::max(0.0, *output)));
}

void EditorMasks::selectMaskAt(double x, double y) {
    const StageCamera& camera = m_still.shownCamera().get();
    const double sx = (x - 0.5) / camera.zoom + camera.focus.x;
    const double sy = (y - 0.5) / camera.zoom + camera.focus.y;
    const auto active = MaskTrack::activeAt(m_core.edits().masks, m_core.playheadSourceTime());
    // Walked from the back so that the mask on top wins where several overlap. Left and top edges
    // count as inside, right and bottom edges do not.
    for (auto mask = active.rbegin(); mask != active.rend(); ++mask) {
        const auto shape = maskShapeAtPlayhead(*mask);
        if (shape && shape->minX() <= sx && sx < shape->maxX() && shape->minY() <= sy && sy < shape->maxY()) {
            m_core.setSelection(EditorSelection::mask(mask->id));
            return;
        }
    }
    m_core.setSelection(std::nullopt);
}

bool EditorMasks::workingShapeIsOffFrame() const {
    const auto& shape = m_following.maskWorkingShape().get();
    // Times less than 0.02 s apart count as the same frame: a shape at 4.00 fits a playhead at
    // 4.01 but not one at 4.05. Without a working shape the answer is false.
    return shape && std::abs(shape->time - m_core.playheadSourceTime()) >= 0.02;
}

std::vector<MaskRegion> EditorMasks::masksMissingTrackingData() const {
    std::vector<MaskRegion> missing;
    for (const MaskRegion& mask : m_core.edits().masks) {
        if (!mask.shapeFile)
            continue;
        // With the analysis at hand the frames are really read, so a damaged file is reported too.
        // Without it, only the presence of the file can be checked.
        if (m_core.services().maskAnalysis) {
            if (!m_core.shapeFrames(mask))
                missing.push_back(mask);
            continue;
        }
        // Passing an error code keeps a failed lookup from throwing; it yields a status that is no
        // regular file, so the mask is listed as missing.
        std::error_code error;
        // Bundle files are read as regular files only: a link in its place counts as lost.
        if (!std::filesystem::is_regular_file(
                std::filesystem::symlink_status(m_core.bundle().masksFolder() / *mask.shapeFile, error)))
            missing.push_back(mask);
    }
    return missing;
}

}  // namespace mirovan
