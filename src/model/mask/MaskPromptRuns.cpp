/*
 * Works out which prompt of a smart mask governs which stretch of time. The first prompt and the
 * fixes are merged in time order; prompts with a box or clicks share the span between them, and
 * each empty prompt is then laid over that as a run of absence. The last step clears the followed
 * frames in those absent runs. Masks are taken by const reference and edits return a copy, so
 * nothing is shared between calls.
 */
#include "model/mask/MaskPromptRuns.h"

#include <algorithm>
#include <cmath>

#include "model/mask/SmartMaskFrameEdits.h"

namespace mirovan {

namespace {

constexpr double kSameMoment = 0.05;
constexpr double kOneFrameAfter = 1.0 / 60.0;

}  // namespace

bool isEmptyPrompt(const SmartMaskPrompt& prompt) { return !prompt.box && prompt.clicks.empty(); }

bool needsShapeTracking(const MaskRegion& mask) { return mask.shapePrompt && !mask.shapeFile; }

std::vector<SmartMaskPrompt> allPrompts(const MaskRegion& mask) {
    std::vector<SmartMaskPrompt> prompts;
    if (mask.shapePrompt)
        prompts.push_back(*mask.shapePrompt);
    prompts.insert(prompts.end(), mask.shapeFixes.begin(), mask.shapeFixes.end());
    std::stable_sort(prompts.begin(), prompts.end(),
                     [](const SmartMaskPrompt& a, const SmartMaskPrompt& b) { return a.time < b.time; });
    return prompts;
}

MaskRegion addingFix(const MaskRegion& mask, const SmartMaskPrompt& prompt) {
    MaskRegion copy = mask;
    // The negated comparison also removes a fix whose time difference is NaN.
    std::erase_if(copy.shapeFixes,
                  [&](const SmartMaskPrompt& fix) { return !(std::abs(fix.time - prompt.time) > kSameMoment); });
    // An empty prompt this close to the first prompt is stored as a fix, so the first prompt
    // survives and still sets the anchor in promptRuns.
    if (mask.shapePrompt && std::abs(mask.shapePrompt->time - prompt.time) <= kSameMoment && !isEmptyPrompt(prompt))
        copy.shapePrompt = prompt;
    else
        copy.shapeFixes.push_back(prompt);
    return copy;
}

std::vector<PromptSpan> promptSpans(std::vector<double> times, double start, double end) {
    std::sort(times.begin(), times.end());
    std::vector<PromptSpan> spans;
    for (size_t k = 0; k < times.size(); ++k) {
        // Times 2 and 6 between 0 and 10 give 0 to 4 and 4 to 10. The min and max with the
        // prompt's own time keep it inside its span even when it lies outside start and end.
        double lower = k == 0 ? std::min(times[k], start) : std::min(times[k], (times[k - 1] + times[k]) / 2);
        double upper = k + 1 == times.size() ? std::max(times[k], end) : std::max(times[k], (times[k] + times[k + 1]) / 2);
        spans.push_back({lower, upper});
    }
    return spans;
}

std::vector<PromptRun> promptRuns(const MaskRegion& mask, double start, double end) {
    std::vector<SmartMaskPrompt> prompts = allPrompts(mask);
    std::vector<double> realTimes;
    for (const SmartMaskPrompt& prompt : prompts)
        if (!isEmptyPrompt(prompt))
            realTimes.push_back(prompt.time);
    double anchor = mask.shapePrompt ? mask.shapePrompt->time : realTimes.empty() ? start : realTimes.front();

    std::vector<PromptRun> runs;
    std::vector<PromptSpan> spans = promptSpans(realTimes, start, end);
    size_t next = 0;
    // The spans can be taken in turn because realTimes was filled from the same sorted list, so
    // both orders agree.
    for (const SmartMaskPrompt& prompt : prompts)
        if (!isEmptyPrompt(prompt))
            runs.push_back({prompt, spans[next++]});
    for (const SmartMaskPrompt& prompt : prompts) {
        if (!isEmptyPrompt(prompt))
            continue;
        double at = prompt.time;
        PromptSpan span;
        // With real prompts at 1 and 5 and the anchor at 5, an empty prompt at 3 runs from 1 to
        // about 3.017. With real prompts at 5 and 9, one at 7 runs from 7 to 9.
        if (anchor > at) {
            auto before = std::find_if(realTimes.rbegin(), realTimes.rend(), [at](double t) { return t < at; });
            span = {before == realTimes.rend() ? start : *before, at + kOneFrameAfter};
        } else {
            auto after = std::find_if(realTimes.begin(), realTimes.end(), [at](double t) { return t > at; });
            span = {at, after == realTimes.end() ? end : *after};
        }
        // A prompt outside the followed span would give an inverted run: it has none.
        if (span.lower <= span.upper)
            runs.push_back({prompt, span});
    }
    return runs;
}

SmartMaskFrames trackFromFrames(const MaskRegion& mask, SmartMaskFrames frames, double start, double end) {
    std::vector<double> keep;
    for (const SmartMaskPrompt& prompt : allPrompts(mask))
        if (!isEmptyPrompt(prompt))
            keep.push_back(prompt.time);
    // Each pass clears the result of the one before, so overlapping runs add up.
    for (const PromptRun& run : promptRuns(mask, start, end))
        if (isEmptyPrompt(run.prompt))
            frames = clearingFrames(frames, run.span.lower, run.span.upper, keep);
    return frames;
}

}  // namespace mirovan
