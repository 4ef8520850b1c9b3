#include "media/project/ScreenPictureConverter.h"

#include <utility>

extern "C" {
#include <libavutil/frame.h>
}

namespace mirovan {

VideoFrameRef ScreenPictureConverter::convert(const DecodedFrame& decoded, std::optional<QSize> screen) {
    const AVFrame& picture = *decoded.picture;
    int width = 0, height = 0;
    if (screen) {
        // Converted as stored, then turned.
        const bool sideways = decoded.quarterTurns % 2 == 1;
        width = sideways ? screen->height() : screen->width();
        height = sideways ? screen->width() : screen->height();
        if (!PictureConverter::shrinksPlanes(picture, width, height))
            width = height = 0;
    }
    return turnedClockwise(m_converter.convert(picture, width, height), decoded.quarterTurns);
}

}  // namespace mirovan
