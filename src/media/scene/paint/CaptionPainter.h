#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "model/project/edit/CaptionLine.h"

namespace mirovan {

// One word on a line, or the part of it that fits there: a word wider than a line is
// broken between its characters. `length` -1 runs to the word's end.
struct CaptionRun {
    int word = 0;
    int start = 0;
    int length = -1;
    friend bool operator==(const CaptionRun&, const CaptionRun&) = default;
};

// Where a caption's words go on an output, in pixels with a top-left origin.
struct CaptionLayout {
    std::vector<std::vector<CaptionRun>> lines;
    QRectF box;
    double fontSize = 0;
    double lineHeight = 0;
    double paddingX = 0;
    double paddingY = 0;
};

// Everything a caption picture depends on.
struct CaptionImageKey {
    std::vector<std::string> words;
    int shownWords = 0;
    std::optional<int> activeWord;
    CaptionLook look = CaptionLook::shadow;
    double scale = 1;
    double position = 0.12;
    double horizontal = 0.5;
    int width = 0;
    int height = 0;

    friend bool operator==(const CaptionImageKey&, const CaptionImageKey&) = default;
};

// A drawn caption: `image` goes at `origin` of the output; `box` is the full caption box.
struct CaptionImage {
    QImage image;
    QPoint origin;
    QRectF box;
    double fontSize = 0;
};

QFont captionFont(CaptionLook look, double size);
// Breaks the words into lines no wider than 0.82 of the output, a word wider than that
// between its characters, and places the box, its centre at `horizontal` of the width and
// `position` of the height from the bottom, kept 4 pixels inside the output. Lines that
// would not fit in the output's height are left out, so that the picture of any caption
// is no larger than the frame it is drawn on.
CaptionLayout layoutCaption(const std::vector<std::string>& words, CaptionLook look, double scale, double position,
                            double horizontal, QSize output);
CaptionImage renderCaption(const CaptionImageKey& key);

// The last 24 captions drawn, shared by the whole program; drawing happens outside the
// lock, and the oldest insertion goes first.
class CaptionImageCache {
public:
    static CaptionImageCache& shared();
    CaptionImage image(const CaptionImageKey& key);

private:
    static constexpr std::size_t kLimit = 24;

    std::mutex m_lock;
    std::vector<std::pair<CaptionImageKey, CaptionImage>> m_entries;  // in insertion order
};

// Draws the caption of `state` over an output of `output` pixels, animated in by its
// presence in the style's manner.
void paintCaption(QPainter& painter, const CaptionState& state, const CaptionStyle& style, QSize output);

}  // namespace mirovan
