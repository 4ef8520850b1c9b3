#pragma once

#include <memory>
#include <optional>

#include <QRegion>
#include <QSize>

#include "media/project/SequentialSegmentReader.h"
#include "video/PictureConverter.h"

namespace mirovan {

// Converts the recording's decoded pictures into upright BGRA frames for the phone's
// screen: at the size the screen is drawn at when that shrinks the picture on its planes
// (`PictureConverter::shrinksPlanes`), so that no picture of the recording's whole size
// is made only to be shrunk; otherwise at the picture's own size, which the compositor
// scales as it draws. Converts on the caller's thread. One caller at a time.
class ScreenPictureConverter {
public:
    // A picture, and the part of it (its pixels) that differs from the picture converted
    // before it; none when that is not known.
    struct Converted {
        VideoFrameRef picture;
        std::optional<QRegion> changed;
    };

    // Null when the conversion fails.
    VideoFrameRef convert(const DecodedFrame& decoded, std::optional<QSize> screen);
    // As `convert`, for pictures that follow one another: where the picture converted last
    // is held by nobody else any more, is of the same size and upright, it is brought up
    // to this one only where the two decoded pictures differ (a phone's screen mostly
    // stands still), and that part is told.
    Converted convertNext(const DecodedFrame& decoded, std::optional<QSize> screen);
    // The next `convertNext` converts whole, telling no change: the picture it made last is
    // no longer the one before.
    void forgetLast();

private:
    PictureConverter m_converter{1};
    // What `convertNext` made last, and the decoded picture it holds.
    std::shared_ptr<VideoFrame> m_last;
    std::shared_ptr<const AVFrame> m_lastDecoded;
};

}  // namespace mirovan
