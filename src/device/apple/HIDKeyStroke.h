#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mirovan {

// One key of the USB HID keyboard page, with a modifier held around it, as a US layout
// types a character on the Simulator.
struct HIDKeyStroke {
    static constexpr uint64_t leftShift = 225;
    static constexpr uint64_t leftCommand = 227;

    uint64_t usage = 0;
    std::optional<uint64_t> modifier;

    // Nothing for a character no US key produces (a carriage return, é, any emoji).
    static std::optional<HIDKeyStroke> forCharacter(char32_t character);
    // One stroke per character of the UTF-8 text, or nothing when any character has none
    // (or the text is not UTF-8): a text is typed whole or not at all.
    static std::optional<std::vector<HIDKeyStroke>> forText(std::string_view text);

    friend bool operator==(const HIDKeyStroke&, const HIDKeyStroke&) = default;
};

}  // namespace mirovan
