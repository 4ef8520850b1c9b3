#pragma once

#include "agent/tools/project/TextPlaceReader.h"

namespace mirovan {

// Where text stands in a recorded picture, read with the same English text reader the
// phone tools use, in the unit square of the picture.
class ScreenTextPlaces final : public TextPlaceReader {
public:
    std::vector<PictureTextLine> readLines(const QImage& picture) override;
};

}  // namespace mirovan
