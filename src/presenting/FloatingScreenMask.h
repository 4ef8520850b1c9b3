#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>

#include <array>
#include <cstddef>
#include <vector>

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

// The regions of the shapes asked for lately, kept because a corner drag goes back and
// forth over the same sizes and building a rounded region costs tens of microseconds.
class FloatingScreenMasks {
public:
    static constexpr std::size_t kKept = 64;

    // The same region as floatingScreenRegion(shape).
    const QRegion& region(const FloatingScreenShape& shape);

private:
    struct Kept {
        FloatingScreenShape shape;
        QRegion region;
    };
    // The latest last.
    std::vector<Kept> m_kept;
};

}  // namespace mirovan
