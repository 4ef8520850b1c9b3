#pragma once

#include <optional>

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
    // Null when the conversion fails.
    VideoFrameRef convert(const DecodedFrame& decoded, std::optional<QSize> screen);

private:
    PictureConverter m_converter{1};
};

}  // namespace mirovan
