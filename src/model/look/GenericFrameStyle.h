#pragma once

#include <array>
#include <string_view>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// Colour finish of the drawn phone frame.
enum class FrameFinish { graphite, silver, black, sand };

template <>
struct EnumTexts<FrameFinish> {
    static constexpr std::string_view name = "FrameFinish";
    static constexpr std::array<EnumText<FrameFinish>, 4> table{{
        {FrameFinish::graphite, "graphite"},
        {FrameFinish::silver, "silver"},
        {FrameFinish::black, "black"},
        {FrameFinish::sand, "sand"},
    }};
};

// The drawn phone frame used when no device skin is drawn.
struct GenericFrameStyle {
    static constexpr double kDefaultBezel = 7;
    static constexpr double kDefaultCornerFraction = 0.14;

    double bezel = kDefaultBezel;                    // 0…16, on a reference side of 400
    double cornerFraction = kDefaultCornerFraction;  // 0.04…0.2 of the screen's size
    FrameFinish finish = FrameFinish::graphite;

    // Bezel and corner fraction limited to their ranges; a non-finite one takes its default.
    GenericFrameStyle clamped() const;

    friend bool operator==(const GenericFrameStyle&, const GenericFrameStyle&) = default;
};

// Decoding is lenient member by member (a missing or unreadable member takes its
// default) and clamps; only a value that is no object fails.
template <>
struct JsonCoder<GenericFrameStyle> {
    static GenericFrameStyle decode(JsonNode json);
    static Json encode(const GenericFrameStyle& style);
};

}  // namespace mirovan
