#pragma once

#include <cstring>

#include "video/VideoFrame.h"

namespace mirovan::test {

// Whether the rows of `rows` are the first rows of `frame`, pixel for pixel (row padding
// aside): a picture and one taller that holds it.
inline bool sameFirstRows(const VideoFrame& rows, const VideoFrame& frame) {
    if (rows.width() != frame.width() || rows.height() > frame.height())
        return false;
    for (int y = 0; y < rows.height(); ++y)
        if (std::memcmp(rows.data() + y * rows.bytesPerRow(), frame.data() + y * frame.bytesPerRow(),
                        4 * std::size_t(rows.width())) != 0)
            return false;
    return true;
}

}  // namespace mirovan::test
