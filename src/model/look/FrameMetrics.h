#pragma once

#include "platform/core/Geometry.h"

namespace mirovan {

struct DeviceSkin;

// How a frame sits around the phone's screen. The four margins are fractions of the
// screen's width (left, right) and height (top, bottom); the inset is padding on every
// side: `inset` points plus `insetPerShortSide` points per point of the screen's
// reference side (its short side, or 9/16 of its long side when that is smaller).
struct FrameMetrics {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double inset = 0;
    double insetPerShortSide = 0;

    // The margins of a (turned) skin's screen within its canvas; no inset.
    static FrameMetrics forSkin(const DeviceSkin& skin);
    // A drawn bezel of width `bezel` on a reference side of 400 points (plus 1.5 for the
    // rim when there is a bezel at all).
    static FrameMetrics forBezel(double bezel);

    // Framed width without the fixed inset, in screen widths, for a screen of aspect
    // width ÷ height.
    double canvasWidthFactor(double aspect) const;
    // Framed height without the fixed inset, in screen widths.
    double canvasHeightFactor(double aspect) const;
    // The screen inside a framed-phone rectangle, with y growing upwards.
    Rect screenRect(const Rect& frame) const;
    // The framed phone for a screen of `width` × `height`, with 180 points of room on each
    // axis, rounded to whole points.
    Size paddedCanvasSize(double width, double height) const;

    friend bool operator==(const FrameMetrics&, const FrameMetrics&) = default;
};

// A framed phone: its whole size and the screen inside it (origin top-left, y down).
struct PhoneFrameLayout {
    Size frameSize;
    Rect screenRect;
};

// Lays out the framed phone around a screen shown at `screenWidth` × `screenHeight`.
PhoneFrameLayout phoneFrameLayout(const FrameMetrics& metrics, double screenWidth, double screenHeight);

}  // namespace mirovan
