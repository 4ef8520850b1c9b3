#pragma once

#include <array>
#include <cstdint>

namespace mirovan {

// The phone buttons the inspector can press, in tile order.
enum class AndroidButton { power, home, back, recents, volumeDown, volumeUp };

inline constexpr std::array<AndroidButton, 6> kAndroidButtons{AndroidButton::power,   AndroidButton::home,
                                                               AndroidButton::back,    AndroidButton::recents,
                                                               AndroidButton::volumeDown, AndroidButton::volumeUp};

// The Android key code the button sends.
constexpr int32_t androidKeyCode(AndroidButton button) {
    switch (button) {
    case AndroidButton::power: return 26;
    case AndroidButton::home: return 3;
    case AndroidButton::back: return 4;
    case AndroidButton::recents: return 187;
    case AndroidButton::volumeDown: return 25;
    case AndroidButton::volumeUp: return 24;
    }
    return 0;
}

}  // namespace mirovan
