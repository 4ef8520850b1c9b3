#pragma once

#include <array>
#include <string_view>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// What fills the stage behind the phone.
enum class BackgroundKind { wallpaper, gradient, color, image, ambient, motion };
// How the ambient background is drawn from the phone picture.
enum class AmbientStyle { glow, fill };
// Shape of the touch indicator drawn over the phone.
enum class TouchStyle { ring, soft, glow, dot };
// Speed of the phone's system animations; the phone's scale becomes 0, 1, 2, 5 or 10.
enum class AnimationSpeed { off, normal, slow2x, slow5x, slow10x };

template <>
struct EnumTexts<BackgroundKind> {
    static constexpr std::string_view name = "BackgroundKind";
    static constexpr std::array<EnumText<BackgroundKind>, 6> table{{
        {BackgroundKind::wallpaper, "wallpaper"},
        {BackgroundKind::gradient, "gradient"},
        {BackgroundKind::color, "color"},
        {BackgroundKind::image, "image"},
        {BackgroundKind::ambient, "ambient"},
        {BackgroundKind::motion, "motion"},
    }};
};

template <>
struct EnumTexts<AmbientStyle> {
    static constexpr std::string_view name = "AmbientStyle";
    static constexpr std::array<EnumText<AmbientStyle>, 2> table{{
        {AmbientStyle::glow, "glow"},
        {AmbientStyle::fill, "fill"},
    }};
};

template <>
struct EnumTexts<TouchStyle> {
    static constexpr std::string_view name = "TouchStyle";
    static constexpr std::array<EnumText<TouchStyle>, 4> table{{
        {TouchStyle::ring, "ring"},
        {TouchStyle::soft, "soft"},
        {TouchStyle::glow, "glow"},
        {TouchStyle::dot, "dot"},
    }};
};

template <>
struct EnumTexts<AnimationSpeed> {
    static constexpr std::string_view name = "AnimationSpeed";
    static constexpr std::array<EnumText<AnimationSpeed>, 5> table{{
        {AnimationSpeed::off, "off"},
        {AnimationSpeed::normal, "normal"},
        {AnimationSpeed::slow2x, "slow2x"},
        {AnimationSpeed::slow5x, "slow5x"},
        {AnimationSpeed::slow10x, "slow10x"},
    }};
};

}  // namespace mirovan
