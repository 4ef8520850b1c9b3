#include "model/mask/MaskFollowing.h"

#include <algorithm>
#include <cmath>

#include "model/mask/MaskTrack.h"
#include "model/mask/RectMath.h"
#include "model/mask/SmartMaskFrameEdits.h"

namespace mirovan::MaskFollowing {

Rect unionOf(const Rect& a, const Rect& b) { return rectUnion(a, b); }

bool isEmptyPrompt(const SmartMaskPrompt& prompt) { return !prompt.box && prompt.clicks.empty(); }

bool needsShapeTracking(const MaskRegion& mask) { return mask.shapePrompt && !mask.shapeFile; }

std::vector<PromptSegment> promptSegments(const MaskRegion& mask, double from, double to) {
    std::vector<SmartMaskPrompt> prompts;
    if (mask.shapePrompt)
        prompts.push_back(*mask.shapePrompt);
    prompts.insert(prompts.end(), mask.shapeFixes.begin(), mask.shapeFixes.end());
    std::stable_sort(prompts.begin(), prompts.end(),
                     [](const SmartMaskPrompt& a, const SmartMaskPrompt& b) { return a.time < b.time; });
    std::vector<SmartMaskPrompt> shown;
    std::vector<SmartMaskPrompt> hidden;
    for (const SmartMaskPrompt& prompt : prompts)
        (isEmptyPrompt(prompt) ? hidden : shown).push_back(prompt);

    std::vector<PromptSegment> segments;
    for (size_t i = 0; i < shown.size(); ++i) {
        double lower = i == 0 ? from : (shown[i - 1].time + shown[i].time) / 2;
        double upper = i + 1 == shown.size() ? to : (shown[i].time + shown[i + 1].time) / 2;
        lower = std::min(lower, shown[i].time);
        upper = std::max(upper, shown[i].time);
        segments.push_back({shown[i], lower, upper});
    }
    const double pivot = mask.shapePrompt ? mask.shapePrompt->time : from;
    for (const SmartMaskPrompt& prompt : hidden) {
        const double j = prompt.time;
        if (j < pivot) {
            double lower = from;
            for (const SmartMaskPrompt& s : shown)
                if (s.time < j)
                    lower = s.time;
            segments.push_back({prompt, lower, j + 1.0 / 60});
        } else {
            double upper = to;
            for (const SmartMaskPrompt& s : shown)
                if (s.time > j) {
                    upper = s.time;
                    break;
                }
            segments.push_back({prompt, j, upper});
        }
    }
    return segments;
}

MaskRegion addingFix(const MaskRegion& mask, const SmartMaskPrompt& fix) {
    MaskRegion copy = mask;
    std::erase_if(copy.shapeFixes, [&](const SmartMaskPrompt& f) { return std::abs(f.time - fix.time) <= 0.05; });
    if (mask.shapePrompt && std::abs(mask.shapePrompt->time - fix.time) <= 0.05 && !isEmptyPrompt(fix))
        copy.shapePrompt = fix;
    else
        copy.shapeFixes.push_back(fix);
    return copy;
}

SmartMaskFrames blankingHiddenSpans(const MaskRegion& mask, const SmartMaskFrames& frames, double lower,
                                    double upper) {
    SmartMaskFrames result = frames;
    for (const PromptSegment& segment : promptSegments(mask, lower, upper))
        if (isEmptyPrompt(segment.prompt))
            result = clearingFrames(result, segment.lower, segment.upper, {});
    return result;
}

SmartMaskFrames splicing(const SmartMaskFrames& frames, const SmartMaskFrames& other, double lower, double upper) {
    if (other.times.empty())
        return frames;
    const double lo = std::max(lower, other.times.front());
    const double hi = std::min(upper, other.times.back());
    if (hi < lo)
        return frames;
    if (frames.times.empty())
        return other;
    return replacingFrames(frames, lo, hi, other);
}

std::optional<Rect> selectionBounds(const std::vector<uint8_t>& selection, const Rect& region) {
    constexpr int64_t kSide = 256;
    if (selection.size() != static_cast<size_t>(kSide * kSide))
        return std::nullopt;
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
    const double h = frame.height() / (1 + m.top + m.bottom);
    const double width = frame.width() - (m.left + m.right) * h;
    if (width < kNarrowestText)  // margins wider than the frame: a sliver in its middle
        return {{frame.midX() - kNarrowestText / 2, frame.minY() + m.top * h}, {kNarrowestText, h}};
    return {{frame.minX() + m.left * h, frame.minY() + m.top * h}, {width, h}};
}

std::optional<size_t> clickedTextLine(const std::optional<Rect>& objectBounds, const std::vector<Rect>& lines,
                                      Point click) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!rectContains(rectGrown(lines[i], 0.004), click))
            continue;
        if (!objectBounds)
            return i;
        const Rect frame = textFrame(lines[i], std::nullopt);
        if (rectsOverlap(frame, *objectBounds) && rectArea(*objectBounds) <= 3 * rectArea(frame))
            return i;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Rect> textBlockInBox(const std::vector<Rect>& lines, const Rect& box) {
    std::optional<Rect> block;
    double tallest = 0;
    int count = 0;
    for (const Rect& line : lines) {
        if (!rectContains(box, {line.midX(), line.midY()}))
            continue;
        block = block ? unionOf(*block, line) : line;
        tallest = std::max(tallest, line.height());
        ++count;
    }
    if (!block || count > 3 || block->height() > 4 * tallest || rectArea(box) <= 0)
        return std::nullopt;
    if (rectArea(rectIntersection(textFrame(*block, std::nullopt), box)) < 0.4 * rectArea(box))
        return std::nullopt;
    return block;
}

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
    mask.rect = MaskTrack::rectAt(mask, t);
    mask.track = {};
}

void applyShapeResult(MaskRegion& mask, const std::string& file, const SmartMaskPrompt& prompt,
                      const MaskRegion& workingCopy, bool wholeRecording,
                      const std::optional<std::pair<double, double>>& span, double duration) {
    mask.shapeFile = file;
    mask.shapePrompt = prompt;
    mask.shapeFixes = workingCopy.shapeFixes;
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
    const TextMargins margins = textMarginsBetween(maskRect, textBox);
    mask.textMargins = margins;
    mask.rect = textFrame(textBox, margins);
    mask.track = {};
}

}  // namespace mirovan::MaskFollowing
