#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// One click of a smart-mask prompt, in normalised frame coordinates (y downwards).
struct SmartMaskClick {
    Point point;
    bool keeps = true;  // false: a part to remove
    friend bool operator==(const SmartMaskClick&, const SmartMaskClick&) = default;
};

// One run of the segmentation model: 16 point slots in model units (0…1024) with their
// labels (2 box top-left, 3 box bottom-right, 1 keep, 0 remove, −1 after the last point,
// −2 for the rest).
struct SmartMaskPromptStep {
    static constexpr int kSlots = 16;

    std::array<float, 2 * kSlots> points{};
    std::array<float, kSlots> labels{};
    bool multimask = false;
    bool refines = false;
    float level = -1;

    friend bool operator==(const SmartMaskPromptStep&, const SmartMaskPromptStep&) = default;
};

struct SmartMaskPrompt;

struct LabelledPoint {
    Point point;
    float label = 0;
};

// A prompt on one frame: an optional dragged box, clicks, and an optional granularity.
// Editing keeps it at 15 points or fewer (the box counts as two).
struct SmartMaskPrompt {
    static constexpr int kMaxPoints = 15;

    double time = 0;
    std::optional<Rect> box;
    std::vector<SmartMaskClick> clicks;
    std::optional<int64_t> level;

    int pointCount() const { return (box ? 2 : 0) + static_cast<int>(clicks.size()); }

    // The model runs in order: the box alone then each further click, or the clicks one
    // more at a time. Points beyond the fifteenth cannot be represented and are dropped.
    std::vector<SmartMaskPromptStep> steps() const;
    // side × side cells, row 0 first, with the box painted.
    std::vector<uint8_t> boxMask(int side, uint8_t inside, uint8_t outside) const;
    std::vector<float> boxLogits(int side, float inside, float outside) const;
    // A box-only prompt whose candidate mask grew far beyond the box.
    bool isOversized(const Rect& candidate) const;
    // A single keep click within `distance` of `point`, without a box.
    bool isSingleClick(Point point, double distance) const;
    SmartMaskPrompt addingClick(Point point, bool keeps) const;
    SmartMaskPrompt addingClicks(const Rect& rect, bool keeps) const;

    friend bool operator==(const SmartMaskPrompt&, const SmartMaskPrompt&) = default;
};

SmartMaskPromptStep buildPromptStep(const std::vector<LabelledPoint>& points, bool refines,
                                    const SmartMaskPrompt& prompt);

template <>
struct JsonCoder<SmartMaskClick> {
    static SmartMaskClick decode(JsonNode json);
    static Json encode(const SmartMaskClick& click);
};

template <>
struct JsonCoder<SmartMaskPrompt> {
    static SmartMaskPrompt decode(JsonNode json);
    static Json encode(const SmartMaskPrompt& prompt);
};

}  // namespace mirovan
