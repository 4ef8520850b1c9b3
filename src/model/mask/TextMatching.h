#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/mask/MaskFollowing.h"

namespace mirovan {

// Matching recognised text lines against a followed text. Texts are compared by
// user-perceived characters (extended grapheme clusters), lower-cased by Unicode's
// mapping (not case-folded: "ß" stays one character), two characters being equal when
// canonically equivalent. Rectangles are normalised to the video.

// The text lower-cased with only its letters and numbers kept; when that leaves nothing,
// the lower-cased text without white space.
std::string normalizedText(std::string_view text);
// 1 − the edit distance of the two normalised texts over the longer one's length; 1 for
// two empty texts, 0 when one is empty.
double textSimilarity(std::string_view a, std::string_view b);
// Whether the line, without white space, is a long enough piece of the target: more than
// 3 characters for targets of at most 13, else at least 3/10 of the target's length.
bool isTextFragment(std::string_view line, std::string_view target);
// Whether a candidate lies where the text is expected: near (within 3 heights or 0.2),
// else in the expected row and column band.
bool matchesExpectedPosition(const Rect& candidate, const Rect& expected, bool near);
// The lines that read like the target (similar, or containing it) and have about the
// reference's height, best first and then nearest.
std::vector<Rect> lookAlikeRects(const std::vector<TextLine>& lines, std::string_view target, const Rect& reference);
// The target among lines near the expected box: the best kind of match nearest to it, or
// the union of the pieces the reader split the target into.
std::optional<Rect> locateText(const std::vector<TextLine>& lines, std::string_view target, bool near,
                               const Rect& expected);

// The look-alikes of one follow run: texts that read like the followed one elsewhere on
// screen, tracked while the followed text is lost so that the mask does not jump to them.
struct TextTwins {
    std::optional<std::vector<Rect>> rects;  // none until first recorded

    // First use keeps the candidates at the expected place and records the rest; later
    // uses move each look-alike to its nearest candidate and keep the candidates left.
    std::vector<Rect> update(std::vector<Rect> candidates, const std::optional<Rect>& expected, bool near);
    // Whether a look-alike's centre is within 0.12 of the rectangle's.
    bool contains(const Rect& rect) const;
};

// Blocks of two and three lines stacked under one another, for a text the reader split
// across lines.
std::vector<TextLine> mergeRectsByRow(const std::vector<TextLine>& lines);
// Blocks of two and three pieces side by side on one row.
std::vector<TextLine> mergeRectsByColumn(const std::vector<TextLine>& lines);

}  // namespace mirovan
