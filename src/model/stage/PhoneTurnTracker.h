#pragma once

#include <optional>

#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The turn the phone view animates when the screen rotates: from the old pose back to
// upright, starting at the old outline's size.
struct PhoneTurn {
    double degrees = 0;  // −180…180
    double scale = 1;
    friend bool operator==(const PhoneTurn&, const PhoneTurn&) = default;
};

// Notices a change of screen rotation between two layouts and works out the turn.
class PhoneTurnTracker {
public:
    struct Pending {
        PhoneTurn turn;
        ScreenRotation from = ScreenRotation::natural;
    };

    void update(ScreenRotation rotation, Size size);
    // The turn found at the last change, for the canvas to take over.
    const std::optional<Pending>& pending() const { return m_pending; }
    std::optional<Pending> takePending() { return std::exchange(m_pending, std::nullopt); }

private:
    struct Key {
        ScreenRotation rotation;
        Size size;
    };
    std::optional<Key> m_last;
    std::optional<Pending> m_pending;
};

}  // namespace mirovan
