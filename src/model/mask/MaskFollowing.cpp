/*
 * Updates masks that follow a shape, a text or a track, and does the rectangle arithmetic behind
 * those updates. Text margins are multiples of the text height: they are derived from a box, used
 * to grow text into its frame, and used again to recover the text from the frame. The picking
 * functions compare frames with default margins against an object or box to decide whether text is
 * the better target. The functions that take a mask by reference edit it in place, and several
 * clear track or shape data that no longer applies.
 */
#include "model/mask/MaskFollowing.h"

#include <algorithm>
#include <cmath>

#include "model/mask/MaskPromptRuns.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/RectMath.h"
#include "model/mask/SmartMaskFrameEdits.h"

namespace mirovan::MaskFollowing {

Rect unionOf(const Rect& a, const Rect& b) { return rectUnion(a, b); }

SmartMaskFrames splicing(const SmartMaskFrames& frames, const SmartMaskFrames& other, double lower, double upper) {
    if (other.times.empty())
        return frames;
    // The range is narrowed to the times `other` covers, so frames beyond them are not replaced:
    // asked for 2 to 10 with frames from 3 to 8, it replaces 3 to 8. Taking the front and back as
    // bounds requires ascending times.
    const double lo = std::max(lower, other.times.front());
    const double hi = std::min(upper, other.times.back());
    if (hi < lo)
        return frames;
    // With nothing to splice into, `other` is returned whole, including frames outside the
    // requested range.
    if (frames.times.empty())
        return other;
    return replacingFrames(frames, lo, hi, other);
}

std::optional<Rect> selectionBounds(const std::vector<uint8_t>& selection, const Rect& region) {
    constexpr int64_t kSide = 256;
    if (selection.size() != static_cast<size_t>(kSide * kSide))
        return std::nullopt;
    // The selection is wrapped as a single frame at time 0 so that `boundsAt` can do the
    // measuring. Its size must be exactly 256 × 256, as checked above.
    SmartMaskFrames one;
    one.times = {0};
    one.side = kSide;
    one.pixels = selection;
    one.regions = {region};
    return one.boundsAt(0);
}

TextMargins textMarginsBetween(const Rect& box, const Rect& text) {
    const double h = std::max(text.height(), 0.0001);
    auto side = [h](double reach) { return std::max(0.05, reach / h); };
    return {side(text.minX() - box.minX()), side(text.minY() - box.minY()), side(box.maxX() - text.maxX()),
            side(box.maxY() - text.maxY())};
}

Rect textFrame(const Rect& text, const std::optional<TextMargins>& margins) {
    const TextMargins m = margins.value_or(
        TextMargins{kDefaultTextMargin, kDefaultTextMargin, kDefaultTextMargin, kDefaultTextMargin});
    const double h = text.height();
    return {{text.minX() - m.left * h, text.minY() - m.top * h},
            {text.width() + (m.left + m.right) * h, text.height() + (m.top + m.bottom) * h}};
}

Rect textInFrame(const Rect& frame, const std::optional<TextMargins>& margins) {
    const TextMargins m = margins.value_or(
        TextMargins{kDefaultTextMargin, kDefaultTextMargin, kDefaultTextMargin, kDefaultTextMargin});
    // The frame's height is the text height times (1 + top + bottom), so the text height comes
    // first and then scales the side margins. With 0.5 above and below, a frame 0.2 high holds
    // text 0.1 high.
    const double h = frame.height() / (1 + m.top + m.bottom);
    const double width = frame.width() - (m.left + m.right) * h;
    if (width < kNarrowestText)  // margins wider than the frame: a sliver in its middle
        return {{frame.midX() - kNarrowestText / 2, frame.minY() + m.top * h}, {kNarrowestText, h}};
    return {{frame.minX() + m.left * h, frame.minY() + m.top * h}, {width, h}};
}

namespace {

// The line whose box holds the click, else the first one holding it within 0.004: in a
// tight list the grown box of the line above reaches into the line clicked.
std::optional<size_t> lineUnder(const std::vector<Rect>& lines, Point click) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (rectContains(lines[i], click))
            return i;
    for (size_t i = 0; i < lines.size(); ++i)
        if (rectContains(rectGrown(lines[i], 0.004), click))
            return i;
    return std::nullopt;
}

}  // namespace

std::optional<size_t> textLineAt(const std::optional<Rect>& objectBounds, const std::vector<Rect>& lines, Point click) {
    const std::optional<size_t> hit = lineUnder(lines, click);
    if (!hit || !objectBounds)
        return hit;
    // A line under the click wins only if its frame overlaps the object and the object has at most
    // three times the frame's area; a larger object is kept as the target instead.
    const Rect frame = textFrame(lines[*hit], std::nullopt);
    if (rectsOverlap(frame, *objectBounds) && rectArea(*objectBounds) <= 3 * rectArea(frame))
        return hit;
    return std::nullopt;
}

std::optional<Rect> textBlockInBox(const std::vector<Rect>& lines, const Rect& box) {
    std::optional<Rect> block;
    double tallest = 0;
    int count = 0;
    for (const Rect& line : lines) {
        // A line belongs to the box when its centre does, so one that sticks out at the sides
        // still counts.
        if (!rectContains(box, {line.midX(), line.midY()}))
            continue;
        block = block ? unionOf(*block, line) : line;
        tallest = std::max(tallest, line.height());
        ++count;
    }
    // The height limit rejects lines that lie far apart: with a tallest line of 0.03, the block
    // may be at most 0.12 high. The framed text must then cover at least 40% of the box, or the
    // box is taken to hold more than text.
    if (!block || count > 3 || block->height() > 4 * tallest || rectArea(box) <= 0)
        return std::nullopt;
    if (rectArea(rectIntersection(textFrame(*block, std::nullopt), box)) < 0.4 * rectArea(box))
        return std::nullopt;
    return block;
}

// Only the target's description is copied; `start` and `end` keep their values. The track, shape
// file and fixes are cleared because they belonged to the previous target.
void takePick(MaskRegion& mask, const MaskRegion& picked) {
    mask.style = picked.style;
    mask.rect = picked.rect;
    mask.roundness = picked.roundness;
    mask.track = {};
    mask.shapeFile.reset();
    mask.shapePrompt = picked.shapePrompt;
    mask.shapeFixes.clear();
    mask.textTarget = picked.textTarget;
    mask.textMargins = picked.textMargins;
}

void dropShape(MaskRegion& mask) {
    mask.shapeFile.reset();
    mask.shapePrompt.reset();
    mask.shapeFixes.clear();
}

void stayPut(MaskRegion& mask, double t) {
    // The position is sampled before the track is cleared, since afterwards there would be no
    // motion left to sample.
    mask.rect = MaskTrack::rectAt(mask, t);
    mask.track = {};
}

void applyShapeResult(MaskRegion& mask, const std::string& file, const SmartMaskPrompt& prompt,
                      const MaskRegion& workingCopy, bool wholeRecording,
                      const std::optional<std::pair<double, double>>& span, double duration) {
    mask.shapeFile = file;
    mask.shapePrompt = prompt;
    mask.shapeFixes = workingCopy.shapeFixes;
    // The mask's times change only for a whole-recording request with a non-empty span; otherwise
    // the existing start and end stand.
    if (wholeRecording && span && span->first < span->second) {
        mask.start = span->first;
        mask.end = std::min(duration, span->second);
    }
}

void applyFixResult(MaskRegion& mask, const std::string& file, const MaskRegion& withFix, const SmartMaskPrompt& fix,
                    std::pair<double, double> fixRange, std::pair<double, double> maskRange) {
    mask.shapeFile = file;
    mask.shapeFixes = withFix.shapeFixes;
    mask.shapePrompt = withFix.shapePrompt;
    if (!isEmptyPrompt(fix))
        return;
    // Hiding at a moment cuts the mask there, on the side the fix governs.
    const double t = fix.time;
    // The end moves only if the fix reaches the mask's end. For a mask from 0 to 10 and a fix at 6
    // governing 4 to 10, the end becomes 6 and the start stays 0. Bounding the time by the other
    // end keeps start and end from crossing.
    if (fixRange.second >= maskRange.second)
        mask.end = std::min(mask.end, std::max(t, mask.start));
    if (maskRange.first >= fixRange.first)
        mask.start = std::max(mask.start, std::min(mask.end, t));
}

void takeTextTarget(MaskRegion& mask, const std::vector<TextLine>& hits, const Rect& maskRect, const Rect& textBox) {
    std::string text;
    for (const TextLine& hit : hits)
        text += (text.empty() ? "" : " ") + hit.text;
    mask.textTarget = text;
    // The frame is rebuilt from the stored margins rather than copied from `maskRect`, so the two
    // agree. Where the margin floor applies, the result reaches further out than `maskRect`.
    const TextMargins margins = textMarginsBetween(maskRect, textBox);
    mask.textMargins = margins;
    mask.rect = textFrame(textBox, margins);
    mask.track = {};
}

}  // namespace mirovan::MaskFollowing
