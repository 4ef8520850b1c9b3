#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorMaskFollowing.h"
#include "editor/model/EditorMaskPicking.h"
#include "editor/model/EditorPlayback.h"
#include "editor/model/EditorStillPreview.h"
#include "editor/model/FramePipeline.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// Masks in the editor: adding one, editing it by hand, and where masks and the shape
// being worked on show in the preview. A handle over the document core and the parts
// it reads; it keeps no state of its own.
class EditorMasks {
public:
    EditorMasks(EditorCore& core, const std::unique_ptr<FramePipeline>& pipeline, EditorPlayback& playback,
                EditorStillPreview& still, EditorMaskPicking& picking, EditorMaskFollowing& following)
        : m_core(core),
          m_pipeline(pipeline),
          m_playback(playback),
          m_still(still),
          m_picking(picking),
          m_following(following) {}

    // Looks for newer smart-mask models, as the mask motion section does each time it is
    // shown; the installer itself checks at most once per run and only when installed.
    void checkForSmartMaskUpdate();

    // Opens a pick of a new mask at the playhead, or adds a plain mask when the smart-mask
    // models are not installed (and offers their setup for it).
    void addMaskAtPlayhead(MaskStyle style);
    // Adds a plain 3 s mask at the playhead (moved back to fit the recording) and selects it.
    void insertPlainMask(MaskStyle style);
    std::optional<MaskRegion> selectedMask() const;
    // The masks, in order, naming a smart-mask frames file that cannot be read.
    std::vector<MaskRegion> masksMissingTrackingData() const;
    // The mask's rectangle (normalised stage coordinates) at the playhead; none when it
    // is not shown there.
    std::optional<Rect> maskShapeAtPlayhead(const MaskRegion& mask) const;
    // Sets the mask's frame at the playhead to `rect` (normalised stage coordinates), as
    // one undo step per drag; a tracked mask moves as a whole when `movesWholeTrack`, else
    // only its keys near the playhead follow. Nothing without a renderer.
    void dragMaskFrame(const Uuid& id, const Rect& rect, bool movesWholeTrack);
    // Confirms the guessed run at `time`, then goes on to the next moment to check.
    void confirmMaskMoment(const Uuid& id, double time);
    // Moves the playhead to the previous or next moment where a follow guessed.
    void stepToMaskMoment(const MaskRegion& mask, bool forward);
    // A rectangle of the recording (0…1 across its picture) where the preview at the
    // playhead shows it (0…1 across the preview); none without a renderer.
    std::optional<Rect> previewRectForVideo(const Rect& rect) const;
    // The phone screen in a preview frame of `size` points: its rectangle and corner
    // radius, both in points and zoomed with the camera on show; none without a renderer.
    struct ScreenGeometry {
        Rect frame;
        double radius = 0;
    };
    std::optional<ScreenGeometry> previewScreenGeometry(Size size) const;
    // Selects the topmost mask under a point of the shown preview (0…1 across it), or
    // nothing when no mask is there.
    void selectMaskAt(double x, double y);
    // The shape a follow works on stands on another frame than the playhead's.
    bool workingShapeIsOffFrame() const;

private:
    EditorCore& m_core;
    const std::unique_ptr<FramePipeline>& m_pipeline;
    EditorPlayback& m_playback;
    EditorStillPreview& m_still;
    EditorMaskPicking& m_picking;
    EditorMaskFollowing& m_following;
};

}  // namespace mirovan
