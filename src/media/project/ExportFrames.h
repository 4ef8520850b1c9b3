#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QRegion>

#include "media/project/ExportScreenPictures.h"
#include "media/project/MovieWriter.h"
#include "media/project/ProjectContent.h"
#include "media/project/ScreenPictureConverter.h"
#include "media/scene/SceneFrame.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

class ProjectRenderer;
class WebcamFrames;

// The frames of an export as its encoder takes them: each drawn by the renderer over the
// recording's picture at its time and converted, dithered, into the writer's encoder
// format. Frames are asked for in order, 0, 1, 2, …; the renderer's per-frame state
// follows them. One caller at a time.
class ExportFrames {
public:
    ExportFrames(const ProjectContent& content, const ProjectEdits& edits, ProjectRenderer& renderer,
                 const MovieWriter& writer, int fps);
    // Over a reader of the recording already opened on one decoding thread, `firstPicture`
    // having decoded frame 0's; the recording is read ahead at `reading`.
    ExportFrames(const ProjectContent& content, const ProjectEdits& edits, ProjectRenderer& renderer,
                 const MovieWriter& writer, int fps, std::unique_ptr<SequentialSegmentReader> screen,
                 ThreadPriority reading);
    // The reader of `content`'s recording with frame 0's picture decoded: opening it and
    // decoding its first pictures take a good part of a second, which can be spent while
    // the renderer and the encoder are made.
    static std::unique_ptr<SequentialSegmentReader> firstPicture(const ProjectContent& content,
                                                                 const ProjectEdits& edits);
    ~ExportFrames();

    // Frame `index` into `frame`, one of the writer's encoder frames. False, with the
    // frame unfinished, when `stopped` answers true between the steps of the frame. The
    // frame is marked (its `opaque`): handed in again, it is converted only where the
    // picture changed since.
    bool draw(int64_t index, AVFrame& frame, const std::function<bool()>& stopped);

private:
    // An encoder frame marked `mark` holds the conversion of frame `index`.
    struct Converted {
        uintptr_t mark = 0;
        int64_t index = 0;
    };

    // The part of the picture that differs from what `frame` holds, or none when it
    // holds nothing known; `index` is the frame just drawn.
    std::optional<QRegion> changedSince(const AVFrame& frame, int64_t index) const;
    void remember(AVFrame& frame, int64_t index);

    const ProjectEdits& m_edits;
    ProjectRenderer& m_renderer;
    const MovieWriter& m_writer;
    double m_frameTime;
    ExportScreenPictures m_screen;
    ScreenPictureConverter m_screenPictures;
    std::unique_ptr<WebcamFrames> m_webcam;
    QImage m_picture;
    std::optional<SceneFrame> m_drawn;  // what the picture shows, kept to draw only what changes
    std::deque<QRegion> m_redrawn;      // the parts drawn again for the latest frames, oldest first
    std::vector<Converted> m_converted;
};

}  // namespace mirovan
