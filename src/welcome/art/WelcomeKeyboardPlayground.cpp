/*
 * Turns key events into observed zoom, hide and lit-key states; keyDown() records when and from
 * what state a Z press began, and keyUp() uses that to tell a tap from a hold.
 */
#include "welcome/art/WelcomeKeyboardPlayground.h"

namespace mirovan {

void WelcomeKeyboardPlayground::keyDown(const std::string& key, bool shift) {
    if (key == "z" && shift) {
        pressed = std::set<std::string>{"\u21E7", "Z"};
        isStill = !isStill.get();
        isZoomed = isStill.get();
    } else if (key == "z") {
        // A key held down repeats; only its first press counts.
        if (pressed.get().contains("Z"))
            return;
        pressed = std::set<std::string>{"Z"};
        m_pressStart = m_clock.now();
        // Must be read before isZoomed is set below: a 0.2 s tap from unzoomed stays zoomed, while
        // a second tap finds it zoomed and ends it on release.
        m_zoomedByPress = !isZoomed.get();
        isStill = false;
        isZoomed = true;
    } else if (key == "h") {
        pressed = std::set<std::string>{"H"};
        isPhoneHidden = !isPhoneHidden.get();
    }
}

void WelcomeKeyboardPlayground::keyUp(const std::string& key) {
    if (key == "z" && m_pressStart && !isStill.get()) {
        const double held = std::chrono::duration<double>(m_clock.now() - *m_pressStart).count();
        if (!(held <= kTapSeconds && m_zoomedByPress))
            isZoomed = false;
        m_pressStart.reset();
    }
    pressed = std::set<std::string>{};
}

}  // namespace mirovan
