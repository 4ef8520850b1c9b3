/*
 * Gathers the spans and ids of copied blocks, and finds room for blocks among others on the
 * timeline. The clipboard's four lists are read through shared templates, and its start and end
 * are derived from the combined spans. The two free functions work on plain spans in any order,
 * with 0 and a given limit as outer bounds.
 */
#include "model/project/edit/BlockClipboard.h"

#include <algorithm>

namespace mirovan {

namespace {

template <SpanBlock Block>
void appendSpans(const std::vector<Block>& blocks, std::vector<TimeSpan>& spans) {
    for (const auto& block : blocks)
        spans.emplace_back(block.start, block.end);
}

template <SpanBlock Block>
void appendIds(const std::vector<Block>& blocks, std::vector<Uuid>& ids) {
    for (const auto& block : blocks)
        ids.push_back(block.id);
}

}  // namespace

// The lists are visited in the same order as in ids(), so equal indexes refer to the same block.
std::vector<TimeSpan> BlockClipboard::spans() const {
    std::vector<TimeSpan> result;
    appendSpans(zooms, result);
    appendSpans(masks, result);
    appendSpans(captions, result);
    appendSpans(webcamCues, result);
    return result;
}

double BlockClipboard::startTime() const {
    auto all = spans();
    if (all.empty())
        return 0;
    double start = all.front().first;
    // The lists are joined one after another, so the first span need not be the earliest.
    for (const auto& span : all)
        start = std::min(start, span.first);
    return start;
}

double BlockClipboard::endTime() const {
    auto all = spans();
    if (all.empty())
        return 0;
    double end = all.front().second;
    for (const auto& span : all)
        end = std::max(end, span.second);
    return end;
}

std::vector<Uuid> BlockClipboard::ids() const {
    std::vector<Uuid> result;
    appendIds(zooms, result);
    appendIds(masks, result);
    appendIds(captions, result);
    appendIds(webcamCues, result);
    return result;
}

// With spans 0–2 and 5–7 and a limit of 10, t = 2 gives 2–5, t = 6 gives nothing and t = 8 gives
// 7–10.
std::optional<TimeSpan> freeGapAround(const std::vector<TimeSpan>& spans, double t, double limit) {
    std::optional<double> lower, upper;
    for (const auto& [start, end] : spans) {
        if (start <= t && t < end)
            return std::nullopt;
        if (end <= t)
            lower = lower ? std::max(*lower, end) : end;
        if (start > t)
            upper = upper ? std::min(*upper, start) : start;
    }
    return TimeSpan{lower.value_or(0), upper.value_or(limit)};
}

// Between neighbours 0–4 and 10–12, a proposed 3–6 becomes 4–7 when moved and 4–6 when trimmed.
TimeSpan fitBetweenNeighbours(const std::vector<TimeSpan>& spans, bool keepsLength, double start, double end,
                              double limit) {
    double mid = (start + end) / 2;
    std::optional<double> lowerFound, upperFound;
    for (const auto& [spanStart, spanEnd] : spans) {
        if (spanEnd <= mid)
            lowerFound = lowerFound ? std::max(*lowerFound, spanEnd) : spanEnd;
        if (spanStart >= mid)
            upperFound = upperFound ? std::min(*upperFound, spanStart) : spanStart;
    }
    double lower = lowerFound.value_or(0);
    double upper = upperFound.value_or(limit);
    double newStart = std::max(start, lower);
    if (keepsLength) {
        double length = end - start;
        // The start is pulled back so that the end fits: 8–11 before a neighbour at 10 becomes
        // 7–10. In a gap shorter than the block the start stays at `lower`, and the block is cut
        // to fill the gap.
        newStart = std::min(std::max(lower, upper - length), newStart);
        return {newStart, std::min(newStart + length, upper)};
    }
    return {newStart, std::min(end, upper)};
}

}  // namespace mirovan
