#include "media/project/ExportFrames.h"

#include <algorithm>
#include <atomic>

#include "media/project/WebcamFrames.h"
#include "media/scene/LargeImage.h"
#include "media/project/ProjectRenderer.h"
#include "media/scene/RecordingError.h"

namespace mirovan {

namespace {

// Frames of the encoder come back after tens of others; beyond this many the changes
// since are not kept and the frame is converted whole.
constexpr std::size_t kRememberedChanges = 64;

// The pictures are read on a thread of their own, so the decoder need not spread itself.
std::unique_ptr<SequentialSegmentReader> screenReader(const ProjectContent& content) {
    return std::make_unique<SequentialSegmentReader>(content.bundle.segmentFiles(content.segments), std::nullopt,
                                                     DecoderThreads::one);
}

}  // namespace

ExportFrames::ExportFrames(const ProjectContent& content, const ProjectEdits& edits, ProjectRenderer& renderer,
                           const MovieWriter& writer, int fps)
    : ExportFrames(content, edits, renderer, writer, fps, screenReader(content), ThreadPriority::ofThisThread()) {}

ExportFrames::ExportFrames(const ProjectContent& content, const ProjectEdits& edits, ProjectRenderer& renderer,
                           const MovieWriter& writer, int fps, std::unique_ptr<SequentialSegmentReader> screen,
                           ThreadPriority reading)
    : m_edits(edits),
      m_renderer(renderer),
      m_writer(writer),
      m_frameTime(1.0 / fps),
      m_screen(std::move(screen), renderer.timeline(), fps, reading) {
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
    screen->decoded(EditTimeline{edits.slices}.sourceTime(0));
    return screen;
}

bool ExportFrames::draw(int64_t index, AVFrame& frame, const std::function<bool()>& stopped) {
    const double t = static_cast<double>(index) * m_frameTime;
    const double s = m_renderer.timeline().sourceTime(t);
    ProjectRenderer::Request request;
    request.time = t;
    request.step = index == 0 ? 0 : m_frameTime;
    const std::optional<DecodedFrame> shown = m_screen.next();
    // The changes since the last picture converted are those since the frame drawn last
    // only when that frame drew it.
    bool converted = false;
    if (shown) {
        request.videoForScreen = [&](std::optional<QSize> screen) -> std::optional<ProjectRenderer::ScreenVideo> {
            converted = true;
            ScreenPictureConverter::Converted picture = m_screenPictures.convertNext(*shown, screen);
            if (!picture.picture)
                return std::nullopt;
            return ProjectRenderer::ScreenVideo{wrapFrameImage(picture.picture), std::move(picture.changed)};
        };
        request.videoTime = shown->time;
    }
    if (m_webcam)
        request.webcam = m_webcam->frameAt(t, s, m_edits.cameraTakes);
    // A stopped export stops between the steps of a frame rather than after it, so that
    // it never waits for a whole picture that nobody will see.
    if (stopped())
        return false;
    auto assembled = m_renderer.assemble(request);
    if (!converted)
        m_screenPictures.forgetLast();
    QRegion redrawn(m_picture.rect());
    if (m_drawn)
        redrawn = m_renderer.renderOver(assembled.frame, *m_drawn, m_picture);
    else
        m_renderer.render(assembled.frame, m_picture);
    m_redrawn.push_back(redrawn);
    if (m_redrawn.size() > kRememberedChanges)
        m_redrawn.pop_front();
    // Kept without its pictures, which go back to their pools.
    m_drawn = std::move(assembled.frame);
    m_drawn->video.reset();
    m_drawn->webcam.reset();
    if (stopped())
        return false;
    const auto changed = changedSince(frame, index);
    // What the frame holds is unknown until its conversion is whole.
    frame.opaque = nullptr;
    if (changed)
        m_writer.convertChanged(m_picture, frame, *changed);
    else
        m_writer.convert(m_picture, frame, MovieWriter::Dither::added);
    remember(frame, index);
    return true;
}

std::optional<QRegion> ExportFrames::changedSince(const AVFrame& frame, int64_t index) const {
    const auto held = std::find_if(m_converted.begin(), m_converted.end(), [&](const Converted& converted) {
        return converted.mark == reinterpret_cast<uintptr_t>(frame.opaque);
    });
    if (held == m_converted.end() || index - held->index > static_cast<int64_t>(m_redrawn.size()))
        return std::nullopt;
    QRegion changed;
    for (auto redrawn = m_redrawn.end() - (index - held->index); redrawn != m_redrawn.end(); ++redrawn)
        changed += *redrawn;
    return changed;
}

void ExportFrames::remember(AVFrame& frame, int64_t index) {
    // A mark no other conversion has, so that a frame made afresh or filled by another
    // export is never taken for one of these.
    static std::atomic<uintptr_t> nextMark{1};
    const uintptr_t mark = nextMark++;
    frame.opaque = reinterpret_cast<void*>(mark);
    std::erase_if(m_converted, [&](const Converted& converted) {
        return index - converted.index >= static_cast<int64_t>(kRememberedChanges);
    });
    m_converted.push_back({mark, index});
}

}  // namespace mirovan
