/*
 * Turns the live stage into recorded samples and into the layers and frame of a still. The canvas
 * supplies the scene and the pointer, and the LiveStage functions supply the rest, read afresh on
 * each call. Three coordinate spaces meet here: stage view points, positions normalised to the
 * unzoomed stage content, and positions normalised to the phone rectangle. Samples carry pointer
 * and fingers relative to the phone, while frames carry them in points of the zoomed stage.
 */
#include "media/recording/StageRecordingSource.h"

#include <algorithm>
#include <stdexcept>

#include "media/project/SegmentDecoder.h"
#include "media/scene/PointerFollower.h"

namespace mirovan {
namespace {

// A point normalised to the stage content, carried to the phone rectangle.
Point onPhone(Point content, const RecordingScene& scene) {
    // With a stage 1000 wide and a phone 200 wide at x 400, content 0.5 is point 500 and gives
    // (500 - 400) / 200 = 0.5. Positions beside the phone fall below 0 or above 1 and are not
    // clamped.
    const Rect& phone = scene.phoneRect;
    return {(content.x * scene.stageSize.width - phone.origin.x) / phone.size.width,
            (content.y * scene.stageSize.height - phone.origin.y) / phone.size.height};
}

}  // namespace

StageRecordingSource::StageRecordingSource(LiveStage stage) : m_stage(std::move(stage)) {
    if (!m_stage.displayedCamera || !m_stage.isPhonePresent || !m_stage.isStreaming || !m_stage.look ||
        !m_stage.lastFrame || !m_stage.videoSize || !m_stage.resolvedFrame || !m_stage.backgroundPictures ||
        !m_stage.ambientOverlays)
        throw std::invalid_argument("StageRecordingSource needs every read of the live stage");
}

std::optional<CanvasPointer> StageRecordingSource::pointer() const {
    // An unset reader and a canvas that reports nothing look the same to callers.
    return m_pointer ? m_pointer() : std::nullopt;
}

std::optional<LiveSample> StageRecordingSource::sample(double time, const PhonePlacement& placement) const {
    if (!m_scene)
        return std::nullopt;
    const RecordingScene& scene = *m_scene;
    const StageCamera camera = m_stage.displayedCamera();
    const std::optional<CanvasPointer> canvasPointer = pointer();
    LiveSample sample;
    sample.time = time;
    sample.zoom = camera.zoom;
    sample.focus = camera.focus;
    if (canvasPointer && canvasPointer->point) {
        const Point p = *canvasPointer->point;
        // Undoes the camera: the offset from the view's centre is divided by the zoom and added to
        // the focus. At zoom 2 and focus 0.5, a pointer at three quarters of the width lies at 0.5
        // + 0.25 / 2 = 0.625 of the content.
        const Point content{camera.focus.x + ((p.x - scene.stageOrigin.x) / scene.stageSize.width - 0.5) / camera.zoom,
                            camera.focus.y + ((p.y - scene.stageOrigin.y) / scene.stageSize.height - 0.5) / camera.zoom};
        sample.pointer = onPhone(content, scene);
    }
    // If the layout has changed since the recording's placement was taken, the focus is converted
    // to that placement; otherwise the camera's own focus stands.
    const PhonePlacement live{scene.stageSize, scene.phoneRect};
    if (!(live == placement))
        sample.focus = live.zoomCenter(camera.focus, camera.zoom, placement).focus;
    sample.showsPhone = m_stage.isPhonePresent();
    sample.isPressed = canvasPointer && canvasPointer->isPressed;
    sample.isResting = !canvasPointer || canvasPointer->isResting;
    if (canvasPointer && !canvasPointer->fingers.empty()) {
        std::vector<Point> fingers;
        for (const Point& finger : canvasPointer->fingers)
            fingers.push_back(onPhone(finger, scene));
        sample.fingers = std::move(fingers);
    }
    return sample;
}

std::vector<LiveSample> StageRecordingSource::samples(double time, double notBefore, const PhonePlacement& placement,
                                                      std::uint64_t& seen) const {
    const std::optional<CanvasPointer> canvasPointer = pointer();
    const std::optional<LiveSample> now = sample(time, placement);
    std::vector<LiveSample> samples;
    if (canvasPointer)
        for (const PointerPressChange& change : canvasPointer->pressChanges) {
            if (change.number <= seen)
                continue;
            // Moves on even when there is no scene to sample, so presses made meanwhile are
            // skipped for good rather than reported late.
            seen = change.number;
            if (!now)
                continue;
            LiveSample at = *now;
            // The change's age on the pointer's clock is taken off the recording time: at time 10,
            // a press 0.02 s old lands at 9.98, or at 9.99 if that is `notBefore`. The inner min
            // keeps the lower bound from passing the upper one, which std::clamp requires.
            at.time = std::clamp(time - (canvasPointer->uptime - change.uptime), std::min(notBefore, time), time);
            at.isPressed = change.isPressed;
            at.isResting = false;
            samples.push_back(std::move(at));
        }
    // The present state goes last; as the changes are clamped to at most `time`, none of them is
    // later than it.
    if (now)
        samples.push_back(*now);
    return samples;
}

std::uint64_t StageRecordingSource::latestPressChange() const {
    const std::optional<CanvasPointer> canvasPointer = pointer();
    // Reads the last entry as the latest, so the list must run from oldest to newest; samples
    // relies on the same order when it advances `seen`.
    return canvasPointer && !canvasPointer->pressChanges.empty() ? canvasPointer->pressChanges.back().number : 0;
}

std::optional<SceneLayers> StageRecordingSource::layers(const RecordingScene& scene, double scale) const {
    const Appearance look = m_stage.look();
    return SceneLayers::build(scene, look, m_stage.resolvedFrame(look), m_stage.backgroundPictures(look), nullptr,
                              m_stage.videoSize(), scale);
}

SceneFrame StageRecordingSource::frame(const RecordingScene& scene, PointerMotion& motion, double dt) const {
    const Appearance look = m_stage.look();
    const StageCamera camera = m_stage.displayedCamera();
    const std::optional<CanvasPointer> canvasPointer = pointer();
    // Governs both the pointer's target and the fingers, so neither is given while touches are
    // hidden or nothing streams.
    const bool showsTouches = look.showsTouches && m_stage.isStreaming();
    PointerInput input;
    Point velocity;
    if (canvasPointer) {
        input.isPressed = canvasPointer->isPressed;
        input.isResting = canvasPointer->isResting;
        velocity = canvasPointer->velocity;
        // The point is already in the zoomed view, so only the stage's origin is taken off; the
        // camera must not be applied again.
        if (showsTouches && canvasPointer->point)
            input.target = Point{canvasPointer->point->x - scene.stageOrigin.x,
                                 canvasPointer->point->y - scene.stageOrigin.y};
    } else {
        input.isResting = true;
    }
    SceneFrame frame;
    frame.camera = camera;
    frame.phoneRect = scene.phoneRect;
    frame.showsPhone = m_stage.isPhonePresent();
    // Both the optional and the reference inside it can be empty; the frame then has no video.
    if (const auto last = m_stage.lastFrame(); last && *last)
        frame.video = wrapFrameImage(*last);
    frame.pointer = advancePointer(motion, input, velocity, look.smoothsPointer, dt);
    if (showsTouches && canvasPointer)
        for (const Point& finger : canvasPointer->fingers) {
            PointerPose pose;
            // Fingers are normalised to the content, so the camera is applied here, the reverse of
            // the step in sample: 0.625 at zoom 2 and focus 0.5 gives 0.75, or 750 on a stage 1000
            // wide.
            pose.center = {((finger.x - camera.focus.x) * camera.zoom + 0.5) * scene.stageSize.width,
                           ((finger.y - camera.focus.y) * camera.zoom + 0.5) * scene.stageSize.height};
            pose.pressed = 1;
            frame.fingers.push_back(pose);
        }
    frame.ambient = m_stage.ambientOverlays(look, scene);
    return frame;
}

}  // namespace mirovan
