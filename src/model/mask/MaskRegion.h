#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/mask/MaskKeys.h"
#include "model/mask/SmartMaskPrompt.h"
#include "platform/core/EnumCoding.h"
#include "platform/core/Geometry.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// What a mask does to the picture.
enum class MaskStyle { blur, pixelate, redact, highlight };
// How a mask comes in at its start and goes at its end.
enum class MaskTransition { none, fade, grow };

template <>
struct EnumTexts<MaskStyle> {
    static constexpr std::string_view name = "MaskStyle";
    static constexpr std::array<EnumText<MaskStyle>, 4> table{{
        {MaskStyle::blur, "blur"},
        {MaskStyle::pixelate, "pixelate"},
        {MaskStyle::redact, "redact"},
        {MaskStyle::highlight, "highlight"},
    }};
};

template <>
struct EnumTexts<MaskTransition> {
    static constexpr std::string_view name = "MaskTransition";
    static constexpr std::array<EnumText<MaskTransition>, 3> table{{
        {MaskTransition::none, "none"},
        {MaskTransition::fade, "fade"},
        {MaskTransition::grow, "grow"},
    }};
};

// Space kept around followed text, in heights of the text rectangle.
struct TextMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    friend bool operator==(const TextMargins&, const TextMargins&) = default;
};

// A block of the edit that blurs, pixelates, redacts or highlights part of the recording
// from `start` (inclusive) to `end` (exclusive), in source seconds, over a rectangle
// normalised to the video frame (origin top left).
struct MaskRegion {
    // The coding keys; any other key of a stored mask is kept in `unknownKeys`.
    static constexpr std::array<std::string_view, 16> kCodingKeys{
        "id",         "start",     "end",         "rect",       "style",       "strength",
        "roundness",  "softEdge",  "transition",  "track",      "shapeFile",   "shapePrompt",
        "shapeFixes", "textTarget", "textMargins", "followGroup"};

    Uuid id = Uuid::random();
    double start = 0;
    double end = 0;
    Rect rect;
    MaskStyle style = MaskStyle::blur;
    double strength = 0.6;
    double roundness = 0.25;
    bool softEdge = true;
    MaskTransition transition = MaskTransition::none;
    MaskKeys track;  // ascending time; empty means the mask stays at `rect`
    // The smart-mask frames file in the bundle's "masks" folder: "<UUID>.smartmask".
    std::optional<std::string> shapeFile;
    std::optional<SmartMaskPrompt> shapePrompt;
    std::vector<SmartMaskPrompt> shapeFixes;
    std::optional<std::string> textTarget;
    std::optional<TextMargins> textMargins;
    std::optional<Uuid> followGroup;
    UnknownKeys unknownKeys;

    friend bool operator==(const MaskRegion&, const MaskRegion&) = default;
};

template <>
struct JsonCoder<TextMargins> {
    static TextMargins decode(JsonNode json);
    static Json encode(const TextMargins& margins);
};

// Strict about shapes: a required key missing or null, a value of the wrong type (also
// in an optional key) or an unknown style or transition fails the whole mask.
template <>
struct JsonCoder<MaskRegion> {
    static MaskRegion decode(JsonNode json);
    static Json encode(const MaskRegion& mask);
};

}  // namespace mirovan
