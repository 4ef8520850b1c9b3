#include "media/project/ExportFrames.h"

#include "media/project/WebcamFrames.h"
#include "media/scene/LargeImage.h"
#include "media/scene/ProjectRenderer.h"
#include "media/scene/RecordingError.h"

namespace mirovan {

namespace {

// The pictures are read on a thread of their own, so the decoder need not spread itself.
std::unique_ptr<SequentialSegmentReader> screenReader(const ProjectContent& content) {
    return std::make_unique<SequentialSegmentReader>(content.bundle.segmentFiles(content.segments), std::nullopt,
                                                     DecoderThreads::one);
}

}  // namespace

ExportFrames::ExportFrames(const ProjectContent& content, const ProjectEdits& edits, ProjectRenderer& renderer,
                           const MovieWriter& writer, int fps)
    : ExportFrames(content, edits, renderer, writer, fps, screenReader(content)) {}

ExportFrames::ExportFrames(const ProjectContent& content, const ProjectEdits& edits, ProjectRenderer& renderer,
                           const MovieWriter& writer, int fps, std::unique_ptr<SequentialSegmentReader> screen)
    : m_edits(edits),
      m_renderer(renderer),
      m_writer(writer),
      m_frameTime(1.0 / fps),
      m_screen(std::move(screen), renderer.timeline(), fps) {
    if (edits.webcam.isVisible)
        m_webcam = std::make_unique<WebcamFrames>(content.bundle, content.webcam, true);
    // Premultiplied forms of the writer's source formats: the same bytes for an opaque
    // picture, and the ones the painter draws into fastest.
    const bool wide = writer.sourceImageFormat() == QImage::Format_RGBA64;
    m_picture = makeLargeImage(QSize(writer.width(), writer.height()),
                               wide ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied);
    if (m_picture.isNull())
        throw RecordingError(RecordingError::Kind::writerFailed);
}

ExportFrames::~ExportFrames() = default;

std::unique_ptr<SequentialSegmentReader> ExportFrames::firstPicture(const ProjectContent& content,
                                                                    const ProjectEdits& edits) {
    auto screen = screenReader(content);
    // Asked again for the same time, the reader answers with this picture.
    screen->frame(EditTimeline{edits.slices}.sourceTime(0));
    return screen;
}

bool ExportFrames::draw(int64_t index, AVFrame& frame, const std::function<bool()>& stopped) {
    const double t = static_cast<double>(index) * m_frameTime;
    const double s = m_renderer.timeline().sourceTime(t);
    ProjectRenderer::Request request;
    request.time = t;
    request.step = index == 0 ? 0 : m_frameTime;
    if (auto shown = m_screen.next()) {
        request.video = wrapFrameImage(shown->frame);
        request.videoTime = shown->time;
    }
    if (m_webcam)
        request.webcam = m_webcam->frameAt(t, s, m_edits.cameraTakes);
    // A stopped export stops between the steps of a frame rather than after it, so that
    // it never waits for a whole picture that nobody will see.
    if (stopped())
        return false;
    auto assembled = m_renderer.assemble(request);
    if (m_drawn)
        m_renderer.renderOver(assembled.frame, *m_drawn, m_picture);
    else
        m_renderer.render(assembled.frame, m_picture);
    // Kept without its pictures, which go back to their pools.
    m_drawn = std::move(assembled.frame);
    m_drawn->video.reset();
    m_drawn->webcam.reset();
    if (stopped())
        return false;
    m_writer.convert(m_picture, frame, MovieWriter::Dither::added);
    return true;
}

}  // namespace mirovan
