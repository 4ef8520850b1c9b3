#pragma once

#include <string>
#include <vector>

#include "platform/core/Geometry.h"

class QImage;

namespace mirovan {

// One line of text read off a picture, in the pixels of the screen the picture shows.
struct ReadTextLine {
    std::string text;  // blanks and tabs trimmed from both ends
    Rect bounds;       // origin top left
    friend bool operator==(const ReadTextLine&, const ReadTextLine&) = default;
};

// Reads the lines of English text on a phone picture with Tesseract, sparse-text page
// mode, on the picture scaled to a 1280-pixel long side (small labels read better there
// than at full size). Each calling thread keeps its own engine warm, limited to one
// OpenMP thread, so the caller's worker count decides the parallelism. Blocks: call it
// on a worker. Never throws: an engine that cannot start reads nothing.
std::vector<ReadTextLine> readScreenText(const QImage& picture, Size screen);

// Reads a small drawn sample once, so that the calling thread's engine is loaded before
// the first real reading.
void warmUpTextReader();

}  // namespace mirovan
