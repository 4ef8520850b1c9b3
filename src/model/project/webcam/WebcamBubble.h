#pragma once

#include <array>

#include "model/project/webcam/WebcamShape.h"
#include "platform/core/EnumCoding.h"
#include "platform/core/Geometry.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

// The look of a bubble without its geometry.
struct WebcamStyle {
    WebcamShape shape = WebcamShape::circle;
    bool mirrors = true;
    bool hasBorder = false;
    bool hasShadow = false;
    bool shrinksOnZoom = false;

    friend bool operator==(const WebcamStyle&, const WebcamStyle&) = default;
};

// The presenter's camera picture over the stage. Positions are normalised to the
// canvas with y growing downward; `size` is the height as a fraction of the canvas height.
struct WebcamBubble {
    bool isVisible = true;
    Point center{0.84, 0.78};
    double size = 0.26;
    WebcamShape shape = WebcamShape::circle;
    bool mirrors = true;
    bool hasBorder = false;
    bool hasShadow = false;
    bool shrinksOnZoom = false;
    double stretch = 1.0;  // width ÷ height of the adaptive shape

    // Width ÷ height of the drawn bubble.
    double widthFactor() const;
    WebcamStyle style() const { return {shape, mirrors, hasBorder, hasShadow, shrinksOnZoom}; }
    void applyStyle(const WebcamStyle& style);

    // The bubble's normalised rectangle on a canvas of aspect `canvasAspect` (width ÷
    // height), kept inside the margins and scaled by `scale` toward its nearest corner.
    Rect rectIn(double scale, double canvasAspect) const;
    // Where the centre comes to rest after a drag: a fling goes to the nearest corner,
    // otherwise each axis snaps to a near guide. `velocity` is in canvas points.
    Point snappedCenter(Point velocity, Size canvas) const;

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const WebcamBubble&, const WebcamBubble&) = default;
};

// Read only from old files, as the bubble's "corner".
enum class WebcamCorner { bottomRight, bottomLeft, topRight, topLeft };

template <>
struct EnumTexts<WebcamCorner> {
    static constexpr std::string_view name = "webcam corner";
    static constexpr std::array<EnumText<WebcamCorner>, 4> table{{
        {WebcamCorner::bottomRight, "bottomRight"},
        {WebcamCorner::bottomLeft, "bottomLeft"},
        {WebcamCorner::topRight, "topRight"},
        {WebcamCorner::topLeft, "topLeft"},
    }};
};

// What a webcam cue does to the bubble.
enum class WebcamMode { hidden, fullscreen };

template <>
struct EnumTexts<WebcamMode> {
    static constexpr std::string_view name = "webcam mode";
    static constexpr std::array<EnumText<WebcamMode>, 2> table{{
        {WebcamMode::hidden, "hidden"},
        {WebcamMode::fullscreen, "fullscreen"},
    }};
};

template <>
struct JsonCoder<WebcamStyle> {
    static WebcamStyle decode(JsonNode json);
    static Json encode(const WebcamStyle& style);
};

template <>
struct JsonCoder<WebcamBubble> {
    // Every key may be missing; the legacy "corner" stands in for a missing "center".
    static WebcamBubble decode(JsonNode json);
    static Json encode(const WebcamBubble& bubble);
};

}  // namespace mirovan
