#pragma once

#include <QRegion>
#include <QSizeF>

#include "presenting/RecentRegions.h"

namespace mirovan {

// The floating phone window's outline for a window of `size`: the surface the view draws
// around the phone's canvas, rounded, where the window takes the pointer; beyond it clicks
// pass through to what lies below.
struct FloatingWindowOutline {
    QSizeF size;

    bool operator==(const FloatingWindowOutline&) const = default;
};

// The region of `outline`, worked out afresh.
QRegion floatingWindowRegion(const FloatingWindowOutline& outline);

// The window's regions of the sizes a corner drag passed lately.
using FloatingWindowRegions = RecentRegions<FloatingWindowOutline, floatingWindowRegion>;

}  // namespace mirovan
