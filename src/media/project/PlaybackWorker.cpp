/*
 * Turns an edited time into a picture to show: the renderer's timeline maps it to source time, the
 * screen and webcam readers fetch their pictures, and the renderer assembles and draws them. The
 * awaitable calls run the blocking ones on a single serial executor, so work queued there takes
 * turns with the readers and m_current.
 */
#include "media/project/PlaybackWorker.h"

#include <algorithm>

#include "media/project/ProjectRenderer.h"

namespace mirovan {

namespace {

constexpr double kLongestPlaybackSide = 2560;
constexpr Size kWebcamBound{640, 640};

}  // namespace

Size PlaybackWorker::screenBound(Size video) {
    const double longest = std::max(video.width, video.height);
    // A 3840 x 2160 recording gives k = 2/3, so 2560 x 1440; 1280 x 720 keeps k = 1. The first
    // test keeps an empty size out of the division.
    const double k = longest <= 1 ? 1 : std::min(1.0, kLongestPlaybackSide / longest);
    return {video.width * k, video.height * k};
}

PlaybackWorker::PlaybackWorker(const ProjectContent& content)
    : m_reader(content.bundle.segmentFiles(content.segments), screenBound(content.meta.videoSize)),
      m_webcam(content.bundle, content.webcam, true, kWebcamBound),
      m_executor("Mirovan.Playback") {}

PlaybackWorker::~PlaybackWorker() = default;

void PlaybackWorker::primeNow(ProjectRenderer& renderer, double t) {
    renderer.reset(t);
    m_current = renderer.generation();
    // The picture is dropped; the read only brings the reader to where the first frame will ask.
    m_reader.frame(renderer.timeline().sourceTime(t));
}

PlaybackFrame PlaybackWorker::frameNow(ProjectRenderer& renderer, double t, double dt, const EditingOverrides& overrides,
                                       double timeTolerance) {
    // primeNow stores the generation too, so the first frame after priming with the same renderer
    // skips this reset.
    if (m_current != renderer.generation()) {
        renderer.reset(t);
        m_current = renderer.generation();
    }
    const double s = renderer.timeline().sourceTime(t);
    ProjectRenderer::Request request;
    request.time = t;
    request.step = dt;
    request.selectedMask = overrides.selected;
    request.excludedMask = overrides.excluded;
    request.camera = overrides.camera;
    if (auto screen = m_reader.frame(s, timeTolerance)) {
        request.video = wrapFrameImage(screen->frame);
        request.videoTime = screen->time;
    }
    if (renderer.edits().webcam.isVisible)
        request.webcam = m_webcam.frameAt(t, s, renderer.edits().cameraTakes);
    const auto assembled = renderer.assemble(request);
    const PixelDimensions size = renderer.size();
    // Opaque RGB32: the form a preview is shown in fastest, and undithered.
    QImage image(size.width, size.height, QImage::Format_RGB32);
    // QImage is null for an empty size or when memory runs out. The camera and the screen picture
    // are still handed back.
    if (image.isNull())
        return {std::nullopt, assembled.camera, request.video};
    renderer.render(assembled.frame, image);
    return {std::move(image), assembled.camera, std::move(request.video)};
}

Task<void> PlaybackWorker::prime(std::shared_ptr<ProjectRenderer> renderer, double t) {
    // Holding the shared_ptr in the work keeps the renderer alive until it has run, even if the
    // caller lets go of its own.
    auto work = [this, renderer, t] { primeNow(*renderer, t); };
    co_await runBlocking(m_executor, work);
}

Task<PlaybackFrame> PlaybackWorker::frame(std::shared_ptr<ProjectRenderer> renderer, double t, double dt,
                                          EditingOverrides overrides, double timeTolerance) {
    auto work = [this, renderer, t, dt, overrides, timeTolerance] {
        return frameNow(*renderer, t, dt, overrides, timeTolerance);
    };
    co_return co_await runBlocking(m_executor, work);
}

}  // namespace mirovan
