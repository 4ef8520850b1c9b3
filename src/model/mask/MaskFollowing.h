#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/mask/MaskRegion.h"
#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

// One recognised line of text on a frame, normalised to the video.
struct TextLine {
    std::string text;
    Rect rect;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// Where followed text was seen on one sampled frame; no rect: not seen there.
struct TextSighting {
    double time = 0;
    std::optional<Rect> rect;
    bool isGuess = false;
    friend bool operator==(const TextSighting&, const TextSighting&) = default;
};

// One stretch of the recording in which followed text is seen, with its mask keys.
struct TextSegment {
    double start = 0;
    double end = 0;
    std::vector<MaskKey> keys;
    friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// The rules by which picked and followed masks change. Pure functions of values.
namespace MaskFollowing {

inline constexpr double kDefaultTextMargin = 0.35;
inline constexpr double kNarrowestText = 0.01;

Rect unionOf(const Rect& a, const Rect& b);
// The frames with lower…upper (clipped to the other frames' span) taken from `other`.
SmartMaskFrames splicing(const SmartMaskFrames& frames, const SmartMaskFrames& other, double lower, double upper);
// Bounds of the inside bytes of one 256-square selection laid over `region`.
std::optional<Rect> selectionBounds(const std::vector<uint8_t>& selection, const Rect& region);

// Text rectangles and margins.
// How far `box` reaches beyond `text` on each side, in text heights, each at least 0.05.
TextMargins textMarginsBetween(const Rect& box, const Rect& text);
// The text rectangle grown by the margins (0.35 on each side when none) times its height.
Rect textFrame(const Rect& text, const std::optional<TextMargins>& margins);
// The text rectangle inside a text mask's frame: the inverse of textFrame, at least
// kNarrowestText wide (centred in the frame when the margins leave less).
Rect textInFrame(const Rect& frame, const std::optional<TextMargins>& margins);
// The line under a click: the line holding the point, else the first one holding it within
// 0.004 of its box; rejected when the found object's bounds miss its text frame or are
// more than 3 times its area.
std::optional<size_t> textLineAt(const std::optional<Rect>& objectBounds, const std::vector<Rect>& lines, Point click);
// The union of the 1 to 3 lines centred in the box, when they form one block whose text
// frame covers at least 0.4 of the box.
std::optional<Rect> textBlockInBox(const std::vector<Rect>& lines, const Rect& box);

// Changes of one mask.
// A fresh pick replaces the mask's look, rectangle and smart data; span and id stay.
void takePick(MaskRegion& mask, const MaskRegion& picked);
// Forgets the smart shape; keys and rect stay.
void dropShape(MaskRegion& mask);
// Pins the mask where it is at t.
void stayPut(MaskRegion& mask, double t);
void applyShapeResult(MaskRegion& mask, const std::string& file, const SmartMaskPrompt& prompt,
                      const MaskRegion& workingCopy, bool wholeRecording,
                      const std::optional<std::pair<double, double>>& span, double duration);
void applyFixResult(MaskRegion& mask, const std::string& file, const MaskRegion& withFix, const SmartMaskPrompt& fix,
                    std::pair<double, double> fixRange, std::pair<double, double> maskRange);
void takeTextTarget(MaskRegion& mask, const std::vector<TextLine>& hits, const Rect& maskRect, const Rect& textBox);

}  // namespace MaskFollowing

}  // namespace mirovan
