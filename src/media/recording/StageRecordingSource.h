#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "media/scene/AmbientOverlay.h"
#include "media/scene/PointerPose.h"
#include "media/scene/RecordingScene.h"
#include "media/scene/SceneFrame.h"
#include "media/scene/SceneLayers.h"
#include "media/scene/paint/BackgroundPainter.h"
#include "media/scene/paint/ResolvedFrame.h"
#include "model/look/Appearance.h"
#include "model/look/StageCamera.h"
#include "model/project/recording/LiveSample.h"
#include "model/project/recording/PhonePlacement.h"
#include "model/stage/CanvasPointerState.h"
#include "video/VideoFrame.h"

namespace mirovan {

// The stage pointer as the canvas tracks it: `point` in stage view points (the zoomed
// view), `fingers` normalised to the stage content, with its latest presses and
// releases and the pointer's clock now (`CanvasPointerState::uptime`), to time them by.
struct CanvasPointer {
    std::optional<Point> point;
    Point velocity;
    bool isResting = true;
    std::vector<Point> fingers;
    bool isPressed = false;
    std::vector<PointerPressChange> pressChanges = {};
    double uptime = 0;
};

// What the sampler reads of the live stage, each a read on the main thread.
struct LiveStage {
    std::function<StageCamera()> displayedCamera;
    std::function<bool()> isPhonePresent;
    std::function<bool()> isStreaming;
    std::function<Appearance()> look;
    std::function<std::optional<VideoFrameRef>()> lastFrame;
    std::function<Size()> videoSize;
    std::function<ResolvedFrame(const Appearance&)> resolvedFrame;
    // The wallpaper and custom picture a look's background shows.
    std::function<BackgroundPictures(const Appearance&)> backgroundPictures;
    // The live ambient fill and glow, or the motion background, for a look and a scene.
    std::function<std::vector<AmbientOverlay>(const Appearance&, const RecordingScene&)> ambientOverlays;
};

// The one reader of the live stage: a sample of its state on every recording tick, and
// the layers and frame of a stage screenshot. Main thread only.
class StageRecordingSource {
public:
    // Throws std::invalid_argument when a read of `stage` is missing.
    explicit StageRecordingSource(LiveStage stage);

    // Set by the stage canvas each time its layout changes; none until the phone is laid out.
    void setScene(std::optional<RecordingScene> scene) { m_scene = std::move(scene); }
    const std::optional<RecordingScene>& scene() const { return m_scene; }
    // The canvas's pointer; none once the canvas is gone.
    void setPointer(std::function<std::optional<CanvasPointer>()> pointer) { m_pointer = std::move(pointer); }

    // The stage at recording time `time`, for a recording whose phone stood at `placement`.
    std::optional<LiveSample> sample(double time, const PhonePlacement& placement) const;
    // The same, after a sample for each press and release of the pointer since the one
    // numbered `seen`, each at its own time but not before `notBefore`, so that a click
    // shorter than a tick is recorded too; `seen` becomes the latest one's number.
    std::vector<LiveSample> samples(double time, double notBefore, const PhonePlacement& placement,
                                    std::uint64_t& seen) const;
    // The number of the pointer's latest press or release (0 for none): those up to it
    // are not to be recorded.
    std::uint64_t latestPressChange() const;
    std::optional<SceneLayers> layers(const RecordingScene& scene, double scale) const;
    // The live stage as one frame; `motion` carries the pointer between calls.
    SceneFrame frame(const RecordingScene& scene, PointerMotion& motion, double dt) const;

    StageCamera displayedCamera() const { return m_stage.displayedCamera(); }
    Appearance look() const { return m_stage.look(); }
    std::optional<VideoFrameRef> lastFrame() const { return m_stage.lastFrame(); }

private:
    std::optional<CanvasPointer> pointer() const;

    LiveStage m_stage;
    std::optional<RecordingScene> m_scene;
    std::function<std::optional<CanvasPointer>()> m_pointer;
};

}  // namespace mirovan
