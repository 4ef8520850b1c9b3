/*
 * Builds the renderer for the current edits and answers the editor's questions about the picture
 * from it. The renderer sits in a slot that the pipeline and its players share, so a rebuild
 * reaches a running playback without the player being told. Each player adds its own worker,
 * overrides and time tolerance. Until a rebuild has filled the slot, the optional answers are none
 * and the rectangle conversions return their input.
 */
#include "editor/model/ProjectFramePipeline.h"

#include <algorithm>

#include "media/project/PlaybackWorker.h"
#include "media/project/ProjectRenderer.h"
#include "media/scene/BackgroundPictureSource.h"

namespace mirovan {

class ProjectFramePipeline::Player final : public FramePlayer {
public:
    Player(const ProjectContent& content, std::shared_ptr<std::shared_ptr<ProjectRenderer>> renderer)
        : m_worker(content), m_renderer(std::move(renderer)) {}

    Task<void> prime(double t) override { return m_worker.prime(*m_renderer, t); }
    // Read afresh on every frame: an edit during playback shows at once.
    Task<PlaybackFrame> frame(double t, double dt) override {
        return m_worker.frame(*m_renderer, t, dt, m_overrides, m_timeTolerance);
    }
    // Kept until set again, and passed to the worker with each frame asked for after this.
    void setEditingOverrides(const EditingOverrides& overrides) override { m_overrides = overrides; }
    void setTimeTolerance(double seconds) override { m_timeTolerance = seconds; }
    void waitUntilIdle() override { m_worker.waitUntilIdle(); }

private:
    PlaybackWorker m_worker;
    // The outer pointer is the shared slot, the inner one the renderer now in it. Copying the
    // inner pointer here instead would leave the player drawing with an outdated renderer.
    std::shared_ptr<std::shared_ptr<ProjectRenderer>> m_renderer;
    EditingOverrides m_overrides;
    double m_timeTolerance = 0;
};

// The slot itself exists from the start, holding null, so it can be read before the first rebuild.
ProjectFramePipeline::ProjectFramePipeline(ProjectContent content, DeviceFrameService& frames,
                                           BackgroundPictureSource& backdrop)
    : m_content(std::move(content)),
      m_frames(frames),
      m_backdrop(backdrop),
      m_renderer(std::make_shared<std::shared_ptr<ProjectRenderer>>()) {}

ProjectFramePipeline::~ProjectFramePipeline() = default;

void ProjectFramePipeline::rebuild(const ProjectEdits& edits, double detail, bool reusesLayers) {
    const ResolvedFrame frame = resolveProjectFrame(m_content, edits.look, m_frames);
    // The size scales with detail: 1 asks for 1280 by 720, 0.5 for 640 by 360. The new renderer is
    // complete before it enters the slot, so if making it throws, the old one stays in use.
    std::shared_ptr<ProjectRenderer> renderer = ProjectRenderer::make(
        m_content, edits, frame, m_backdrop.pictures(edits.look), &m_layers, reusesLayers,
        Size{1280 * detail, 720 * detail});
    // A player holds the previous renderer until its next frame; the new one replaces it.
    *m_renderer = std::move(renderer);
}

std::shared_ptr<FramePlayer> ProjectFramePipeline::makePlayer() {
    return std::make_shared<Player>(m_content, m_renderer);
}

std::optional<PhonePlacement> ProjectFramePipeline::placement() const {
    if (!*m_renderer)
        return std::nullopt;
    const RecordingScene& scene = (*m_renderer)->scene();
    return PhonePlacement{scene.stageSize, scene.phoneRect};
}

std::optional<PixelDimensions> ProjectFramePipeline::outputSize() const {
    if (!*m_renderer)
        return std::nullopt;
    return (*m_renderer)->size();
}

std::optional<double> ProjectFramePipeline::zoomLimit() const {
    if (!*m_renderer)
        return std::nullopt;
    return (*m_renderer)->zoomLimit();
}

std::optional<double> ProjectFramePipeline::screenCornerShare() const {
    if (!*m_renderer)
        return std::nullopt;
    const ProjectRenderer& renderer = **m_renderer;
    // The radius as a share of the stage's width: 40 on a stage 1000 wide gives 0.04. The floor of
    // 1 keeps an empty stage from dividing by zero.
    return renderer.screenCornerRadius() / std::max(1.0, renderer.scene().stageSize.width);
}

std::optional<FramePipeline::FramedPhone> ProjectFramePipeline::phoneImage(const std::optional<QImage>& video,
                                                                          double t) const {
    if (!*m_renderer)
        return std::nullopt;
    const ProjectRenderer& renderer = **m_renderer;
    QImage image = renderer.phoneImage(video, t);
    if (image.isNull())
        return std::nullopt;
    const double margin = renderer.layers().phoneMargin;
    const Rect& phone = renderer.scene().phoneRect;
    // The picture includes the margin on both sides, so the share is taken of the widened size: a
    // margin of 50 around a phone 400 wide gives 50 / 500 = 0.1.
    return FramedPhone{std::move(image), margin / (phone.width() + 2 * margin), margin / (phone.height() + 2 * margin)};
}

std::optional<Rect> ProjectFramePipeline::phoneRectForAspect(double aspect) const {
    // Written as a negation so that NaN is refused along with zero and negative aspects.
    if (!*m_renderer || !(aspect > 0))
        return std::nullopt;
    return (*m_renderer)->phoneRectForAspect(aspect);
}

std::optional<Rect> ProjectFramePipeline::captionRect(double t) const {
    if (!*m_renderer)
        return std::nullopt;
    return (*m_renderer)->captionRect(t);
}

Rect ProjectFramePipeline::canvasRelativeRect(const Rect& videoRelative) const {
    return *m_renderer ? (*m_renderer)->canvasRelativeRect(videoRelative) : videoRelative;
}

Rect ProjectFramePipeline::videoRelativeRect(const Rect& canvasRelative) const {
    return *m_renderer ? (*m_renderer)->videoRelativeRect(canvasRelative) : canvasRelative;
}

}  // namespace mirovan
