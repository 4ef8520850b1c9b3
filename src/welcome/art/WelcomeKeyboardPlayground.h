#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The keys page's demo of the stage's shortcuts: Z zooms while held and stays zoomed
// after a tap of at most 0.3 s, ⇧Z toggles a zoom that stays put, H hides the phone.
// It changes nothing outside itself. Main thread.
class WelcomeKeyboardPlayground {
public:
    explicit WelcomeKeyboardPlayground(const Clock& clock) : m_clock(clock) {}

    static constexpr double kTapSeconds = 0.3;

    Observed<bool> isZoomed{false};
    Observed<bool> isStill{false};
    Observed<bool> isPhoneHidden{false};
    // The lit key caps: "Z", "⇧", "H".
    Observed<std::set<std::string>> pressed;
    // The pointer over the keys page's miniature, in fractions of its width and height;
    // none while the pointer is elsewhere. Written by the keys illustration.
    Observed<std::optional<Point>> hover;

    // `key` is the lowercased text of the key.
    void keyDown(const std::string& key, bool shift);
    void keyUp(const std::string& key);

private:
    const Clock& m_clock;
    std::optional<SteadyTime> m_pressStart;
    bool m_zoomedByPress = false;
};

}  // namespace mirovan
