#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/EnumCoding.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// How softly the stage camera moves: the response of its spring.
enum class CameraFeel { cinematic, balanced, snappy };
// What automatic zooms aim at.
enum class ZoomAim { smart, pointer };
// How the phone enters the stage (drawn by the scene renderer).
enum class PhoneEntrance { blurRise, blurZoom, fly };
// Shape of the stage canvas.
enum class CanvasAspect { free, widescreen, portrait, square, classic };

// Spring response in seconds: 0.75, 0.4, 0.22.
double cameraFeelResponse(CameraFeel feel);
// Width over height; nothing for `free`, which takes the available rectangle.
std::optional<double> canvasAspectRatio(CanvasAspect aspect);
// The canvas inside `available` inset by `inset`: the largest rectangle of the aspect's
// ratio, centred. An inset beyond half the size gives a zero-size rectangle at the centre.
Rect canvasRect(CanvasAspect aspect, const Rect& available, double inset);

template <>
struct EnumTexts<CameraFeel> {
    static constexpr std::string_view name = "CameraFeel";
    static constexpr std::array<EnumText<CameraFeel>, 3> table{{
        {CameraFeel::cinematic, "cinematic"},
        {CameraFeel::balanced, "balanced"},
        {CameraFeel::snappy, "snappy"},
    }};
};

template <>
struct EnumTexts<ZoomAim> {
    static constexpr std::string_view name = "ZoomAim";
    static constexpr std::array<EnumText<ZoomAim>, 2> table{{
        {ZoomAim::smart, "smart"},
        {ZoomAim::pointer, "pointer"},
    }};
};

template <>
struct EnumTexts<PhoneEntrance> {
    static constexpr std::string_view name = "PhoneEntrance";
    static constexpr std::array<EnumText<PhoneEntrance>, 3> table{{
        {PhoneEntrance::blurRise, "blurRise"},
        {PhoneEntrance::blurZoom, "blurZoom"},
        {PhoneEntrance::fly, "fly"},
    }};
};

template <>
struct EnumTexts<CanvasAspect> {
    static constexpr std::string_view name = "CanvasAspect";
    static constexpr std::array<EnumText<CanvasAspect>, 5> table{{
        {CanvasAspect::free, "free"},
        {CanvasAspect::widescreen, "widescreen"},
        {CanvasAspect::portrait, "portrait"},
        {CanvasAspect::square, "square"},
        {CanvasAspect::classic, "classic"},
    }};
};

}  // namespace mirovan
