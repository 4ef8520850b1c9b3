#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "model/look/CameraSpring.h"
#include "model/look/StageCamera.h"
#include "model/project/edit/CameraMode.h"
#include "model/project/recording/LiveSample.h"
#include "model/project/recording/PhonePlacement.h"
#include "model/project/zoom/ZoomBlock.h"
#include "model/project/zoom/ZoomFollow.h"

namespace mirovan {

// Where a rendered project's camera comes from and how it moves.
struct CameraSources {
    CameraMode mode = CameraMode::zoomBlocks;
    std::vector<ZoomBlock> zooms;
    std::vector<LiveSample> samples;  // the recording's, in time order
    PhonePlacement recorded;  // where the phone stood while recording
    PhonePlacement render;  // where it stands on the render stage
    double zoomLimit = 3;  // the largest zoom of a recorded camera
    double editStart = 0;  // recording time of the edit's first frame
    double response = 0.4;  // the camera feel's spring response, seconds
};

// The camera of a rendered project over recording time: the recorded camera carried onto
// the render stage, or the zoom blocks with their transitions, pointer following and
// spring. Keeps the follow paths already computed per block; not thread-safe.
class RenderCamera {
public:
    explicit RenderCamera(CameraSources sources) : m_sources(std::move(sources)) {}

    const CameraSources& sources() const { return m_sources; }

    // The camera recorded at `sample` (none: the whole stage) on the render stage.
    StageCamera recordedCamera(const std::optional<LiveSample>& sample) const;
    // Where the camera should be at recording time rt, without smoothing.
    StageCamera cameraTarget(double rt);
    // The camera of the frame at rt after `dt` seconds of spring motion of `spring`.
    StageCamera springCamera(CameraSpring& spring, const std::optional<LiveSample>& sample, double rt, double dt);

    std::optional<ZoomBlock> zoomBlockAt(double rt) const;
    std::optional<ZoomBlock> lastEndedZoomBlock(double rt) const;
    // The block with its target moved to where it follows the recorded pointer at rt.
    ZoomBlock followedBlock(const ZoomBlock& block, double rt);

private:
    CameraSources m_sources;
    std::map<Uuid, std::pair<ZoomBlock, ZoomFollow>> m_follows;
};

}  // namespace mirovan
