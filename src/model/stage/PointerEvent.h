#pragma once

#include <functional>
#include <optional>

#include "platform/core/Geometry.h"

namespace mirovan {

// A pointer event on the phone picture; points are normalised (0...1, origin top left).
struct PointerEvent {
    enum class Kind { hover, down, move, up };
    Kind kind = Kind::hover;
    std::optional<Point> point;  // absent only for a hover that left the phone

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// Where the phone picture really is on screen: maps a window point (origin top left) to
// a normalised point on the picture, or nothing. The stage canvas installs one when it
// moves, zooms or turns the phone.
struct PointerLocator {
    std::function<std::optional<Point>(Point windowPoint)> locate;
};

}  // namespace mirovan
