#pragma once

#include <mutex>

#include <QImage>

#include "video/VideoFrame.h"

namespace mirovan {

// The live phone frame as every view that shows it draws it: one picture per frame, so
// that their compositors know the frame by the same key, and its first halving, which
// reads the whole frame, made once for all of them (the stage and the presentation window
// shrink the same frame, each to its own size).
class SharedFramePictures {
public:
    // The picture of `frame`, the same for every caller until another frame is asked for.
    QImage picture(const VideoFrameRef& frame);
    // `picture` halved once, as a shrink halves it; made on the first call for it.
    QImage halved(const QImage& picture);

private:
    std::mutex m_lock;
    VideoFrameRef m_frame;
    QImage m_picture;
    qint64 m_halvedSource = 0;
    QImage m_halved;
};

}  // namespace mirovan
