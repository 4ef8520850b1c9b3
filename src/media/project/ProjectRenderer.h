#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <QRegion>

#include "media/project/ProjectContent.h"
#include "media/scene/OfflineAmbient.h"
#include "media/scene/PointerFollower.h"
#include "media/scene/RenderCamera.h"
#include "media/scene/RenderGeometry.h"
#include "media/scene/SceneFrame.h"
#include "media/scene/SceneLayerCache.h"
#include "model/phone/PointerGeometry.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

class DeviceFrameService;

// The phone frame for a project: the iPhone frame, a skin whose pictures the frame
// service holds, or the generic bezel with the recorded (or a default) cutout turned to
// the recorded rotation.
ResolvedFrame resolveProjectFrame(const ProjectContent& content, const Appearance& look, DeviceFrameService& frames);

// Turns a project's recording and edits into stage pictures: one per job (an editor, an
// export, an agent request). Frames are assembled in increasing time under the renderer's
// lock, which keeps the spring, pointer and previous camera; `reset` seeks. Drawing takes
// no lock and may run on any thread at any size. Nothing here waits for the main thread.
class ProjectRenderer {
public:
    // One frame to assemble.
    // A phone picture made for the screen, and the part of it that differs from the
    // picture of the frame drawn before (see `SceneFrame::videoChanged`).
    struct ScreenVideo {
        QImage picture;
        std::optional<QRegion> changed;
    };
    struct Request {
        double time = 0;  // edited seconds
        double step = 1.0 / 60;  // since the previous frame
        std::optional<QImage> video;  // the phone picture for the time, premultiplied
        double videoTime = 0;  // recording time of that picture
        std::optional<QImage> webcam;
        std::optional<Uuid> selectedMask;  // gets the selection ring (drawn smart shapes only)
        std::optional<Uuid> excludedMask;  // left out
        std::optional<StageCamera> camera;  // replaces the edit's camera
        // Instead of `video`: the phone picture made at the size the phone's screen is
        // drawn at in this frame (upright pixels), none when it shows no phone; so that a
        // picture larger than the screen can be shrunk once, on its way out of the decoder.
        std::function<std::optional<ScreenVideo>(std::optional<QSize> screen)> videoForScreen = {};
    };
    struct Assembled {
        SceneFrame frame;
        StageCamera camera;
    };

    // Nothing when the layers cannot be drawn. With a cache, its compositor and layers are
    // used and updated. `bounds` is the largest output size in pixels.
    static std::unique_ptr<ProjectRenderer> make(ProjectContent content, ProjectEdits edits, const ResolvedFrame& frame,
                                                 const BackgroundPictures& pictures, SceneLayerCache* cache,
                                                 bool allowingOtherLook, Size bounds);

    // Identifies this renderer among all made in the process, never reused.
    std::uint64_t generation() const { return m_generation; }
    const ProjectContent& content() const { return m_content; }
    const ProjectEdits& edits() const { return m_edits; }
    const RecordingScene& scene() const { return m_scene; }
    const SceneLayers& layers() const { return m_layers; }
    PixelDimensions size() const { return m_size; }
    const Rect& videoRect() const { return m_geometry.videoRect; }
    const EditTimeline& timeline() const { return m_timeline; }
    double zoomLimit() const { return m_geometry.zoomLimit(); }
    // Samples the ambient background when the look's background is ambient.
    const std::shared_ptr<OfflineAmbient>& ambient() const { return m_ambient; }

    // Puts the per-frame state where playback through the last 1.5 s before t would
    // have left it.
    void reset(double t);
    Assembled assemble(const Request& request);
    // Draws a frame into `target` at the target's size, undithered: a movie's writer
    // dithers 8-bit frames as it converts them.
    void render(const SceneFrame& frame, QImage& target) const;
    // The same into `target` holding `previous` as drawn here at the same size: only
    // what differs between the two frames is drawn again, which it returns.
    QRegion renderOver(const SceneFrame& frame, const SceneFrame& previous, QImage& target) const;
    // The framed phone alone at edited time t, masks burnt into the video, cut to the
    // phone and its margin.
    QImage phoneImage(const std::optional<QImage>& video, double t) const;

    Rect canvasRelativeRect(const Rect& videoRelative) const { return m_geometry.canvasRelativeRect(videoRelative); }
    Rect videoRelativeRect(const Rect& canvasRelative) const { return m_geometry.videoRelativeRect(canvasRelative); }
    // The phone rectangle normalised to a canvas of `aspect` (width ÷ height).
    Rect phoneRectForAspect(double aspect) const;
    // The caption's box at edited time t, normalised to the output, top-left origin.
    std::optional<Rect> captionRect(double t) const;
    double screenCornerRadius() const;

private:
    struct Pose {
        StageCamera camera;
        std::optional<PointerPose> pointer;
        bool showsPhone = true;
    };

    ProjectRenderer(ProjectContent content, ProjectEdits edits, ResolvedFrame frame, RecordingScene scene,
                    SceneLayers layers, PixelDimensions size, std::shared_ptr<SceneCompositor> compositor,
                    std::shared_ptr<OfflineAmbient> ambient);

    Pose stagePose(double t, double dt);
    // The camera's motion blur since the previous frame, when the edit blurs it here.
    std::optional<SceneMotion> sceneMotion(const StageCamera& camera, double rt, double dt) const;
    // The masks active at recording time rt burnt into the phone picture decoded for
    // `frameTime`; `excludedMaskID` is left out, `selectedMaskID` gets the ring of a
    // followed shape.
    QImage applyMasks(const QImage& video, const std::optional<Uuid>& selectedMaskID,
                      const std::optional<Uuid>& excludedMaskID, double rt, double frameTime) const;
    Point stagePoint(Point recorded, const StageCamera& camera) const;
    std::optional<PointerPose> adaptPointerContrast(std::optional<PointerPose> pointer,
                                                    const std::optional<QImage>& video,
                                                    const StageCamera& camera) const;
    std::vector<PointerPose> fingers(double t, const StageCamera& camera) const;
    std::optional<CaptionState> caption(double rt) const;
    // The motion background of edited time t, when the look has one.
    std::vector<AmbientOverlay> ambientOverlays(double t) const;
    bool hidesPointerAt(double t) const;

    static std::atomic<std::uint64_t> s_nextGeneration;

    const std::uint64_t m_generation;
    const ProjectContent m_content;
    const ProjectEdits m_edits;
    const ResolvedFrame m_frame;
    const RecordingScene m_scene;
    const SceneLayers m_layers;
    const PixelDimensions m_size;
    const RenderGeometry m_geometry;
    const EditTimeline m_timeline;
    const std::shared_ptr<SceneCompositor> m_compositor;
    const std::shared_ptr<OfflineAmbient> m_ambient;

    std::recursive_mutex m_stateLock;
    RenderCamera m_camera;
    CameraSpring m_spring;
    PointerMotion m_motion;
    MotionTrail m_pointerTrail;
    std::optional<StageCamera> m_previousCamera;

    mutable std::once_flag m_cornerOnce;
    mutable double m_screenCornerRadius = 0;
};

}  // namespace mirovan
