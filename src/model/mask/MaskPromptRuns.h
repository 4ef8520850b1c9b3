#pragma once

#include <vector>

#include "model/mask/MaskRegion.h"
#include "model/mask/SmartMaskFrames.h"
#include "model/mask/SmartMaskPrompt.h"

namespace mirovan {

// The prompts of a smart mask over a follow: which prompt governs which stretch of time,
// and where a prompt with neither box nor clicks says the target is absent.

// A prompt with neither box nor clicks: the target is absent at its time.
bool isEmptyPrompt(const SmartMaskPrompt& prompt);

// The mask was picked but its shape was never followed.
bool needsShapeTracking(const MaskRegion& mask);

// The first prompt, then the fixes, ordered by time (equal times keep that order).
std::vector<SmartMaskPrompt> allPrompts(const MaskRegion& mask);

// A copy with the prompt added as a correction: fixes within 0.05 s of it go; a real
// prompt that close to the first prompt replaces the first prompt instead.
MaskRegion addingFix(const MaskRegion& mask, const SmartMaskPrompt& prompt);

struct PromptSpan {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const PromptSpan&, const PromptSpan&) = default;
};

// One span per time, sorted: each reaches to the midpoints with its neighbours, the first
// back to start and the last on to end, and always holds its own time.
std::vector<PromptSpan> promptSpans(std::vector<double> times, double start, double end);

struct PromptRun {
    SmartMaskPrompt prompt;
    PromptSpan span;
    friend bool operator==(const PromptRun&, const PromptRun&) = default;
};

// The real prompts' runs in time order, then one run per empty prompt: from the previous
// real prompt to a sixtieth of a second past it when it lies before the anchor, else from
// its own time to the next real prompt. An empty prompt whose run would end before it
// starts has none.
std::vector<PromptRun> promptRuns(const MaskRegion& mask, double start, double end);

// The followed frames with every empty prompt's run emptied, except the frames shown at a
// real prompt's time.
SmartMaskFrames trackFromFrames(const MaskRegion& mask, SmartMaskFrames frames, double start, double end);

}  // namespace mirovan
