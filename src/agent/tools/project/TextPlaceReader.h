#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "platform/core/Geometry.h"

namespace mirovan {

// One line of text read from a picture; `bounds` in the unit square of the picture,
// origin top left.
struct PictureTextLine {
    std::string text;
    Rect bounds;
};

// Reads the lines of text in a picture. Blocking; called on workers, several pictures at
// once.
class TextPlaceReader {
public:
    virtual ~TextPlaceReader() = default;
    virtual std::vector<PictureTextLine> readLines(const QImage& picture) = 0;
};

}  // namespace mirovan
