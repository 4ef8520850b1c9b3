/*
 * Turns a project's recording and edits into drawable frames. Building a renderer lays out the
 * scene and makes its picture layers, or takes them from a cache. For playback, reset settles the
 * camera spring and pointer at a time, assemble then advances them step by step and gathers a
 * SceneFrame, and render or renderOver draws that frame without touching the moving state. Since
 * each assembled frame builds on the one before, frames must be requested in time order, with a
 * reset after a jump. Two clocks run through the code: t is time in the edited movie, rt the
 * matching time in the recording.
 */
#include "media/project/ProjectRenderer.h"

#include <algorithm>

#include "media/project/RecordedMedia.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/EntranceAnimation.h"
#include "media/scene/MotionOverlay.h"
#include "media/scene/SceneCompositor.h"
#include "media/scene/SmartMaskShape.h"
#include "media/scene/VideoLuminance.h"
#include "media/scene/WebcamPoseAt.h"
#include "media/scene/paint/CaptionPainter.h"
#include "media/scene/paint/MaskPainter.h"
#include "media/scene/paint/MaskSchedule.h"
#include "model/project/edit/EditOperations.h"
#include "model/project/recording/LiveSamples.h"

namespace mirovan {

namespace {

// Steps of the settling run after a seek.
constexpr double kSettleStep = 1.0 / 60;
// At 1/60 s a step, a seek to 1.5 s or later replays about 90 poses, so a longer span makes each
// seek cost more.
constexpr double kSettleSpan = 1.5;

CameraSources cameraSources(const ProjectContent& content, const ProjectEdits& edits, const RecordingScene& scene,
                            const EditTimeline& timeline, double zoomLimit) {
    CameraSources sources;
    sources.mode = edits.cameraMode;
    sources.zooms = edits.zooms;
    sources.samples = content.log.samples;
    sources.recorded = content.meta.placement;
    sources.render = {scene.stageSize, scene.phoneRect};
    sources.zoomLimit = zoomLimit;
    // Movie time 0 in recording time, the clock that the zooms and samples are looked up with.
    sources.editStart = timeline.sourceTime(0);
    sources.response = cameraFeelResponse(edits.look.cameraFeel);
    return sources;
}

}  // namespace

// Atomic, so renderers built on different threads still get distinct numbers.
std::atomic<std::uint64_t> ProjectRenderer::s_nextGeneration{1};

ResolvedFrame resolveProjectFrame(const ProjectContent& content, const Appearance& look, DeviceFrameService& frames) {
    const ProjectMeta& meta = content.meta;
    FrameViewerState viewer;
    viewer.isShowingIPhone = meta.isIPhone;
    viewer.videoSize = meta.videoSize;
    viewer.deviceModel = meta.deviceModel;
    viewer.displayCutout = meta.displayCutout;
    // Without a recorded rotation the video's shape decides: 2000 by 1000 counts as a quarter
    // turn, while upright and square videos count as natural.
    viewer.displayRotation = meta.displayRotation.value_or(
        meta.videoSize.width > meta.videoSize.height ? ScreenRotation::quarter : ScreenRotation::natural);
    return frames.resolvedFrame(viewer, look);
}

// Members initialise in the order the class declares them. The geometry, timeline and camera read
// the members filled before them, not the parameters, which are moved from by then; keep that
// order when adding or moving a member.
ProjectRenderer::ProjectRenderer(ProjectContent content, ProjectEdits edits, ResolvedFrame frame, RecordingScene scene,
                                 SceneLayers layers, PixelDimensions size, std::shared_ptr<SceneCompositor> compositor,
                                 std::shared_ptr<OfflineAmbient> ambient)
    : m_generation(s_nextGeneration++),
      m_content(std::move(content)),
      m_edits(std::move(edits)),
      m_frame(std::move(frame)),
      m_scene(scene),
      m_layers(std::move(layers)),
      m_size(size),
      m_geometry(RenderGeometry::of(m_scene, m_frame, m_content.meta.videoSize)),
      m_timeline{m_edits.slices},
      m_compositor(std::move(compositor)),
      m_ambient(std::move(ambient)),
      m_camera(cameraSources(m_content, m_edits, m_scene, m_timeline, m_geometry.zoomLimit())) {}

// Returns null when the layers cannot be built. With a cache, a hit skips building them and only
// adjusts what depends on the current look.
std::unique_ptr<ProjectRenderer> ProjectRenderer::make(ProjectContent content, ProjectEdits edits,
                                                       const ResolvedFrame& frame, const BackgroundPictures& pictures,
                                                       SceneLayerCache* cache, bool allowingOtherLook, Size bounds) {
    // A reference into edits, so it must not be read once edits has been moved into the
    // constructor.
    const Appearance& look = edits.look;
    const Size canvas = renderCanvasSize(edits.aspect, content.meta.placement.stage);
    const PixelDimensions size = evenPixelSize(canvas, bounds);
    const Size video = content.meta.videoSize;
    SceneLayerKey key{look, edits.aspect, size};
    // Shadow intensity and wallpaper blur are set on the layers after a hit, so they are zeroed in
    // the key; changing only these two then reuses the cached layers.
    key.look.shadowIntensity = 0;
    key.look.wallpaperBlur = 0;
    auto compositor = cache ? cache->compositor() : std::make_shared<SceneCompositor>();
    auto ambient = cache                                            ? cache->offlineAmbient(look)
                   : look.backgroundKind == BackgroundKind::ambient ? std::make_shared<OfflineAmbient>(look)
                                                                    : nullptr;

    if (cache) {
        if (auto cached = cache->cachedLayers(key, allowingOtherLook)) {
            // The layout is redone because the cached layers may come from another look. It uses
            // the cached frame, the one those layers were made with, so that geometry and pictures
            // agree.
            RecordingScene scene = RecordingScene::layout(look, cached->frame, canvas, video);
            SceneLayers layers = cached->layers;
            layers.shadow.intensity = look.shadowIntensity;
            const bool blurs =
                look.backgroundKind == BackgroundKind::wallpaper || look.backgroundKind == BackgroundKind::image;
            layers.backgroundBlur = blurs ? look.wallpaperBlur : 0;
            const double cachedWidth = cached->scene.phoneRect.width();
            const double freshWidth = scene.phoneRect.width();
            if (freshWidth > 0 && cachedWidth > 0 && freshWidth != cachedWidth) {
                // The cached chrome stretches to the new phone size.
                const double r = freshWidth / cachedWidth;
                // Example: a phone going from 400 to 500 units wide gives r = 1.25, so a scale of
                // 2 becomes 1.6, as the same pixels now span more units, and a margin of 40
                // becomes 50.
                layers.phoneScale /= r;
                layers.phoneMargin *= r;
            }
            return std::unique_ptr<ProjectRenderer>(new ProjectRenderer(std::move(content), std::move(edits),
                                                                        cached->frame, scene, std::move(layers), size,
                                                                        std::move(compositor), std::move(ambient)));
        }
    }
    const RecordingScene scene = RecordingScene::layout(look, frame, canvas, video);
    // Output pixels per canvas unit: a canvas 1600 wide drawn 800 pixels wide gives 0.5. An empty
    // canvas falls back to 1 instead of dividing by zero.
    const double scale = canvas.width > 0 ? size.width / canvas.width : 1;
    auto layers =
        SceneLayers::build(scene, look, frame, pictures, cache ? cache->previousLayers() : nullptr, video, scale);
    if (!layers)
        return nullptr;
    // The cache gets its copy here, before the layers are moved into the renderer; the other way
    // round it would store emptied ones.
    if (cache)
        cache->store(key, {*layers, scene, frame});
    return std::unique_ptr<ProjectRenderer>(new ProjectRenderer(std::move(content), std::move(edits), frame, scene,
                                                                std::move(*layers), size, std::move(compositor),
                                                                std::move(ambient)));
}

// Takes movie time. A time that falls in no slice does not hide the pointer.
bool ProjectRenderer::hidesPointerAt(double t) const {
    const auto index = m_timeline.sliceIndex(t);
    return index && m_edits.slices[*index].hidesPointer;
}

Point ProjectRenderer::stagePoint(Point recorded, const StageCamera& camera) const {
    const Rect& phone = m_scene.phoneRect;
    const Size& stage = m_scene.stageSize;
    const Point q{(phone.minX() + phone.width() * recorded.x) / stage.width,
                  (phone.minY() + phone.height() * recorded.y) / stage.height};
    return {((q.x - camera.focus.x) * camera.zoom + 0.5) * stage.width,
            ((q.y - camera.focus.y) * camera.zoom + 0.5) * stage.height};
}

// Advances the camera spring, the pointer motion and the trail by dt, so calling it twice for one
// time moves them twice. reset and assemble call it with m_stateLock held. The camera steps first,
// so it keeps moving even when touches are off or no sample exists; without a sample the phone
// counts as shown.
ProjectRenderer::Pose ProjectRenderer::stagePose(double t, double dt) {
    const double rt = m_timeline.sourceTime(t);
    const auto sample = LiveSamples::interpolatedAt(m_content.log.samples, rt);
    const StageCamera camera = m_camera.springCamera(m_spring, sample, rt, dt);
    if (!m_edits.look.showsTouches)
        return {camera, std::nullopt, sample ? sample->showsPhone : true};
    if (!sample)
        return {camera, std::nullopt, true};
    PointerInput input{std::nullopt, sample->isPressed, sample->isResting};
    if (hidesPointerAt(t) || !sample->pointer) {
        // Dropping the trail keeps the speed of a returning pointer from being measured across the
        // gap. advancePointer still runs below, with no target.
        m_pointerTrail.samples.clear();
    } else {
        input.target = stagePoint(*sample->pointer, camera);
        m_pointerTrail.append(*input.target, t);
    }
    auto pointer = advancePointer(m_motion, input, m_pointerTrail.velocity(), m_edits.look.smoothsPointer, dt);
    return {camera, pointer, sample->showsPhone};
}

// Starts up to 1.5 s early with the spring at rest on its target, then replays to just before t,
// leaving the step at t to assemble. A seek to 10 starts at 8.5; a seek to 0 replays nothing and
// stays on the target.
void ProjectRenderer::reset(double t) {
    std::lock_guard lock(m_stateLock);
    const double s = std::max(0.0, t - kSettleSpan);
    const StageCamera target = m_camera.cameraTarget(m_timeline.sourceTime(s));
    m_spring.position = {target.focus.x, target.focus.y, target.zoom};
    m_spring.velocity = {0, 0, 0};
    m_motion = {};
    m_pointerTrail.samples.clear();
    // With no previous camera, the first frame after a seek gets no motion blur from the place it
    // jumped from.
    m_previousCamera.reset();
    if (m_ambient)
        m_ambient->reset();
    // Multiplying the index, instead of adding up steps, keeps rounding errors from piling up.
    for (int i = 0; s + i * kSettleStep < t; ++i)
        stagePose(s + i * kSettleStep, kSettleStep);
}

std::optional<PointerPose> ProjectRenderer::adaptPointerContrast(std::optional<PointerPose> pointer,
                                                                 const std::optional<QImage>& video,
                                                                 const StageCamera& camera) const {
    const Rect& v = m_geometry.videoRect;
    if (!m_edits.look.adaptsTouchColor || !pointer || !(pointer->opacity > 0) || !video || v.isEmpty())
        return pointer;
    const Size& stage = m_scene.stageSize;
    // Undoes the camera, then expresses the point as a fraction of the video. Pointer x 700 on a
    // stage 1000 wide, with focus 0.4 and zoom 2, is (0.4 + 0.2 / 2) × 1000 = 500; in a video at
    // 300, 400 wide, that is 0.5.
    const double u =
        ((camera.focus.x + (pointer->center.x / stage.width - 0.5) / camera.zoom) * stage.width - v.minX()) / v.width();
    const double w =
        ((camera.focus.y + (pointer->center.y / stage.height - 0.5) / camera.zoom) * stage.height - v.minY()) /
        v.height();
    const auto luminance = videoLuminance(*video, u, w);
    // When no brightness can be read there, any earlier contrast is cleared as well.
    pointer->contrast = luminance ? pointerContrast(m_edits.look.touchColor, *luminance) : std::nullopt;
    return pointer;
}

// Finger positions come straight from the sample, without the pointer's smoothing or trail, so
// this changes no state.
std::vector<PointerPose> ProjectRenderer::fingers(double t, const StageCamera& camera) const {
    if (!m_edits.look.showsTouches || hidesPointerAt(t))
        return {};
    const auto sample = LiveSamples::interpolatedAt(m_content.log.samples, m_timeline.sourceTime(t));
    if (!sample || !sample->fingers)
        return {};
    std::vector<PointerPose> poses;
    for (Point finger : *sample->fingers)
        poses.push_back({stagePoint(finger, camera), 1, 1, 0, 0, 1, std::nullopt});
    return poses;
}

std::vector<AmbientOverlay> ProjectRenderer::ambientOverlays(double t) const {
    if (m_edits.look.backgroundKind != BackgroundKind::motion)
        return {};
    // Output pixels per stage unit; the floor of 1 avoids dividing by an empty stage width.
    const double scale = m_size.width / std::max(1.0, m_scene.stageSize.width);
    auto image = motionImage(MotionPreset::preset(m_edits.look.motionIndex), t, m_scene.canvasRect, scale);
    if (!image)
        return {};
    return {{std::move(*image), std::nullopt, 1, m_scene.canvasRect, true, 1}};
}

// Takes recording time, so a caption stays with its speech when slices shift the movie.
std::optional<CaptionState> ProjectRenderer::caption(double rt) const {
    if (!m_edits.showsCaptions)
        return std::nullopt;
    const auto line = CaptionLine::lineAt(m_edits.captions, rt);
    if (!line)
        return std::nullopt;
    const CaptionStyle& style = m_edits.captionStyle;
    return CaptionState::forLine(*line, style.look, style.animation, style.uppercase, rt);
}

// Blur needs a positive step and a previous camera. The recorded camera mode always qualifies; in
// other modes only times inside a zoom block with a smooth transition do.
std::optional<SceneMotion> ProjectRenderer::sceneMotion(const StageCamera& camera, double rt, double dt) const {
    if (!m_edits.motionBlur || !(dt > 0) || !m_previousCamera)
        return std::nullopt;
    const auto block = ZoomBlock::blockAt(m_edits.zooms, rt);
    const bool blurs =
        m_edits.cameraMode == CameraMode::recorded || (block && block->transition == ZoomTransition::smooth);
    if (!blurs)
        return std::nullopt;
    return SceneMotion::between(*m_previousCamera, camera, m_scene.stageSize, m_size.width);
}

// Shapes the followed masks from the picture before anything is painted on it. assemble compares
// the result's cache key with the input's to tell whether painting made a new picture.
QImage ProjectRenderer::applyMasks(const QImage& video, const std::optional<Uuid>& selectedMaskID,
                                   const std::optional<Uuid>& excludedMaskID, double rt, double frameTime) const {
    auto masks = scheduledMasks(m_edits.masks, rt, frameTime, excludedMaskID);
    shapeFollowedMasks(masks, video, frameTime, m_content.bundle.url(),
                       [this] { return recordedPictureLimit(m_content); });
    return paintMasks(video, masks, selectedMaskID);
}

// Holds the state lock throughout, including while videoForScreen runs, because the pose, the
// previous camera and the ambient sampler all carry over from frame to frame.
ProjectRenderer::Assembled ProjectRenderer::assemble(const Request& request) {
    std::lock_guard lock(m_stateLock);
    const double t = request.time;
    const double dt = request.step;
    const Pose pose = stagePose(t, dt);
    // A camera in the request replaces only what is shown; the spring has already advanced, so it
    // carries on unbroken once the override ends.
    const StageCamera camera = request.camera.value_or(pose.camera);
    const double rt = m_timeline.sourceTime(t);

    SceneFrame frame;
    frame.camera = camera;
    frame.motion = sceneMotion(camera, rt, dt);
    // Must follow sceneMotion, which would otherwise compare the camera with itself and find no
    // movement.
    m_previousCamera = camera;
    const EntranceFrame entrance = entranceAt(m_content.log.samples, m_edits.look, m_scene.phoneRect, m_scene.stageSize,
                                              camera, pose.showsPhone, rt);
    frame.showsPhone = entrance.showsPhone;
    frame.entrance = entrance.entrance;
    frame.phoneRect = m_scene.phoneRect;
    std::optional<QImage> video = request.video;
    std::optional<QRegion> videoChanged;
    // Asked for only now because the on-screen size depends on the camera, entrance and phone
    // rectangle set above. A picture supplied in the request takes precedence.
    if (!video && request.videoForScreen) {
        if (auto made = request.videoForScreen(
                SceneCompositor::screenSize(frame, m_layers, m_scene, QSize(m_size.width, m_size.height)))) {
            video = std::move(made->picture);
            videoChanged = std::move(made->changed);
        }
    }
    if (video) {
        frame.video = applyMasks(*video, request.selectedMask, request.excludedMask, rt, request.videoTime);
        // A mask painted over the picture makes a new one, whose changes are not known.
        if (frame.video->cacheKey() == video->cacheKey())
            frame.videoChanged = std::move(videoChanged);
    }
    // Uses the masked picture, so the pointer contrasts with what is seen beneath it; the ambient
    // sampling below reads the picture without masks.
    frame.pointer = adaptPointerContrast(pose.pointer, frame.video, camera);
    frame.fingers = fingers(t, camera);
    frame.ambient = ambientOverlays(t);
    if (m_ambient)
        for (AmbientOverlay& sampled : m_ambient->overlays(video, m_scene, frame.showsPhone, rt))
            frame.ambient.push_back(std::move(sampled));
    frame.webcamStyle = webcamPlacementAt(m_edits, rt, t);
    frame.webcamPose = webcamPoseAt(m_edits, !m_content.webcam.empty(), rt, t, camera.zoom,
                                    {double(m_size.width), double(m_size.height)});
    frame.webcam = request.webcam;
    frame.webcamTime = t;
    frame.caption = caption(rt);
    frame.captionStyle = m_edits.captionStyle;
    return {std::move(frame), camera};
}

void ProjectRenderer::render(const SceneFrame& frame, QImage& target) const {
    m_compositor->compose(frame, m_layers, m_scene, false, target);
}

// The target must still hold the previous frame as drawn, since pixels outside the changed region
// are left as they are. If that region covers the whole target, the frame is composed in full. The
// returned region tells the caller what to refresh.
QRegion ProjectRenderer::renderOver(const SceneFrame& frame, const SceneFrame& previous, QImage& target) const {
    const QRegion changed = SceneCompositor::changedPart(frame, previous, m_layers, m_scene, target.size());
    if (QRegion(target.rect()).subtracted(changed).isEmpty())
        m_compositor->compose(frame, m_layers, m_scene, false, target);
    else
        m_compositor->composePart(frame, m_layers, m_scene, target, changed);
    return changed;
}

// Draws the phone with the default camera and no pointer, caption or webcam, then cuts it out. It
// neither reads nor advances the playback state.
QImage ProjectRenderer::phoneImage(const std::optional<QImage>& video, double t) const {
    const double rt = m_timeline.sourceTime(t);
    SceneFrame frame;
    frame.phoneRect = m_scene.phoneRect;
    if (video)
        frame.video = applyMasks(*video, std::nullopt, std::nullopt, rt, rt);
    QImage picture(m_size.width, m_size.height, QImage::Format_ARGB32_Premultiplied);
    m_compositor->compose(frame, m_layers, m_scene, true, picture);
    const double margin = m_layers.phoneMargin;
    const double s = m_scene.stageSize.width > 0 ? m_size.width / m_scene.stageSize.width : 0;
    // Stage units to pixels: a stage 1000 wide at 2000 pixels gives s = 2, so a phone at 300, 400
    // wide, with margin 20 is cut from 560 with width 880. The aligned rectangle rounds outward,
    // so edge pixels are kept.
    const QRectF crop(QPointF(m_scene.phoneRect.minX() - margin, m_scene.phoneRect.minY() - margin) * s,
                      QSizeF(m_scene.phoneRect.width() + 2 * margin, m_scene.phoneRect.height() + 2 * margin) * s);
    return picture.copy(crop.toAlignedRect());
}

Rect ProjectRenderer::phoneRectForAspect(double aspect) const {
    const Size& stage = m_content.meta.placement.stage;
    const double c = std::min(stage.width, stage.height);
    // The shorter side stays fixed: with c = 900, an aspect of 16:9 gives 1600 by 900 and 9:16
    // gives 900 by 1600. The aspect must be above zero. The result is in fractions of this canvas.
    const Size canvas = aspect >= 1 ? Size{aspect * c, c} : Size{c, c / aspect};
    const Rect phone = RecordingScene::layout(m_edits.look, m_frame, canvas, m_content.meta.videoSize).phoneRect;
    return {{phone.minX() / canvas.width, phone.minY() / canvas.height},
            {phone.width() / canvas.width, phone.height() / canvas.height}};
}

std::optional<Rect> ProjectRenderer::captionRect(double t) const {
    const auto state = caption(m_timeline.sourceTime(t));
    if (!state || state->words.empty())
        return std::nullopt;
    const CaptionStyle& style = m_edits.captionStyle;
    const QSize output(m_size.width, m_size.height);
    // Laid out in output pixels and then divided by the output size, so the caller gets fractions
    // that fit a view of any size.
    const QRectF box =
        layoutCaption(state->words, style.look, style.size, style.position, style.horizontal, output).box;
    return Rect{{box.left() / output.width(), box.top() / output.height()},
                {box.width() / output.width(), box.height() / output.height()}};
}

double ProjectRenderer::screenCornerRadius() const {
    // Measured on the first call only; threads that arrive meanwhile wait for that result. The
    // value is never refreshed, so it relies on the layers staying as they were built.
    std::call_once(m_cornerOnce, [this] {
        m_screenCornerRadius = SceneLayers::measureScreenCornerRadius(m_layers.screenMask, m_layers.phoneScale);
    });
    return m_screenCornerRadius;
}

}  // namespace mirovan
