#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>

#include <array>

#include "presenting/RecentRegions.h"

namespace mirovan {

// What the floating phone's screen lets the pointer reach: the screen rounded at its
// corners, less a disc around each corner of the phone's canvas (they resize the window,
// also where they reach over the screen).
struct FloatingScreenShape {
    QSize screen;
    double cornerRadius = 0;
    // The canvas's corners, in the screen's coordinates.
    std::array<QPoint, 4> canvasCorners;
    int reach = 0;

    bool operator==(const FloatingScreenShape&) const = default;
};

// The region of `shape`, worked out afresh.
QRegion floatingScreenRegion(const FloatingScreenShape& shape);

// The screen's regions of the sizes a corner drag passed lately.
using FloatingScreenMasks = RecentRegions<FloatingScreenShape, floatingScreenRegion>;

}  // namespace mirovan
