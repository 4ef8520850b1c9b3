#pragma once

#include <memory>

#include "editor/model/FramePipeline.h"
#include "media/project/ProjectContent.h"
#include "media/scene/SceneLayerCache.h"

namespace mirovan {

class BackgroundPictureSource;
class DeviceFrameService;
class ProjectRenderer;

// The editor's drawing with the project renderer: one renderer for the current document
// (rebuilt on the main thread, reusing the cached layers where allowed), and one
// playback worker per playback that draws with the newest renderer.
class ProjectFramePipeline final : public FramePipeline {
public:
    ProjectFramePipeline(ProjectContent content, DeviceFrameService& frames, BackgroundPictureSource& backdrop);
    ~ProjectFramePipeline() override;

    void rebuild(const ProjectEdits& edits, double detail, bool reusesLayers) override;
    bool hasRenderer() const override { return *m_renderer != nullptr; }
    std::shared_ptr<FramePlayer> makePlayer() override;
    std::optional<PhonePlacement> placement() const override;
    std::optional<PixelDimensions> outputSize() const override;
    std::optional<double> zoomLimit() const override;
    std::optional<FramedPhone> phoneImage(const std::optional<QImage>& video, double t) const override;
    std::optional<Rect> captionRect(double t) const override;
    std::optional<double> screenCornerShare() const override;
    std::optional<Rect> phoneRectForAspect(double aspect) const override;
    Rect canvasRelativeRect(const Rect& videoRelative) const override;
    Rect videoRelativeRect(const Rect& canvasRelative) const override;

private:
    class Player;
    const ProjectContent m_content;
    DeviceFrameService& m_frames;
    BackgroundPictureSource& m_backdrop;
    SceneLayerCache m_layers;
    std::shared_ptr<std::shared_ptr<ProjectRenderer>> m_renderer;  // shared with the players
};

}  // namespace mirovan
