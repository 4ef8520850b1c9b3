#pragma once

#include "platform/core/Geometry.h"

namespace mirovan {

// The stage's virtual camera in normalised stage coordinates: at zoom z it shows a
// window 1/z wide and high around `focus`. A focus keeps that window on the canvas when
// each coordinate lies in the focus range [1/(2z), 1 − 1/(2z)].
struct StageCamera {
    Point focus{0.5, 0.5};
    double zoom = 1;

    // Shows content point `content` at view position `view`.
    static StageCamera anchoredFocus(Point content, Point view, double zoom);
    // Zooms in around `point`, keeping it where it is on screen.
    static StageCamera zoomedToward(Point point, double zoom);
    // Leans from `anchor` toward `point`, reaching the focus range's edge smoothly (and
    // earlier vertically).
    static StageCamera leanFocus(Point point, double zoom, Point anchor);

    // A phone offset (fractions of the canvas size) limited so that a phone of
    // `phoneSize` stays inside `canvas` (points). A non-finite coordinate becomes 0.
    static Point clampedPhoneOffset(Point offset, Size phoneSize, const Rect& canvas);
    // The same limit applied to a phone centre in canvas points.
    static Point clampedPhoneCenter(Point center, Size phoneSize, const Rect& canvas);

    friend bool operator==(const StageCamera&, const StageCamera&) = default;
};

// The phone's pose during its entrance animation.
struct EntranceState {
    Size offset;
    double scale = 1;
    double opacity = 1;
    double blur = 0;

    // Linear blend; offset and scale may overshoot with the fraction, opacity stays in
    // 0…1 and blur never goes negative.
    static EntranceState interpolated(const EntranceState& from, const EntranceState& to, double fraction);

    friend bool operator==(const EntranceState&, const EntranceState&) = default;
};

// The camera offset while following the pointer, and where the following began.
struct FollowOffset {
    Point offset;
    Point origin;

    // The offset, fading out quadratically as the pointer nears the canvas edge on its side.
    Point faded(Point pointer) const;

    friend bool operator==(const FollowOffset&, const FollowOffset&) = default;
};

// A dragged phone's snapped centre and which guides it hit.
struct StageSnap {
    Point center;
    bool isVerticallyAligned = false;
    bool isHorizontallyAligned = false;

    friend bool operator==(const StageSnap&, const StageSnap&) = default;
};

}  // namespace mirovan
