/*
 * Asks the shared reader for bounds in a 1 by 1 space and repacks each line it finds as a
 * PictureTextLine.
 */
#include "app/agent/ScreenTextPlaces.h"

#include "analysis/ScreenTextReader.h"

namespace mirovan {

std::vector<PictureTextLine> ScreenTextPlaces::readLines(const QImage& picture) {
    std::vector<PictureTextLine> lines;
    for (ReadTextLine& line : readScreenText(picture, Size{1, 1}))
        lines.push_back({std::move(line.text), line.bounds});
    return lines;
}

}  // namespace mirovan
