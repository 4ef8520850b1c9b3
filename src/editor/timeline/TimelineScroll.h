#pragma once

#include <optional>

#include "platform/core/Signal.h"

namespace mirovan {

// A closed range of lane-canvas x.
struct XRange {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const XRange&, const XRange&) = default;
};

// The lane canvas's horizontal scroll: the raw offset (the ruler follows every step) and
// the drawing window, which moves only in half-width steps so windowed lanes redraw
// about twice per scrolled screen.
struct TimelineScroll {
    Observed<double> offset{0};
    Observed<XRange> window{XRange{0, 4096}};

    // The window for a visible area starting at `visibleMinX`, `visibleWidth` wide.
    static XRange windowFor(double visibleMinX, double visibleWidth);
};

// The visible part of the lane canvas and the zoom-1 scale; nobody observes it.
struct TimelineViewport {
    double visibleMinX = 0;
    double visibleWidth = 0;
    double fitPointsPerSecond = 1;
    // An edited time to bring into view once a zoom change under way has been applied.
    std::optional<double> pendingStart;

    double visibleMaxX() const { return visibleMinX + visibleWidth; }
};

// The pointer's lane-canvas x while it is over the lanes or the ruler.
struct TimelineHover {
    Observed<std::optional<double>> x;
};

}  // namespace mirovan
