#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <QtCore/qnamespace.h>

namespace mirovan {

// What a key press on the computer becomes on the phone: an Android key code for editing
// and navigation keys, text for printable characters, the end of typing for Escape, or
// nothing.
struct PhoneKeyInput {
    struct Key {
        int32_t code;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Text {
        std::string characters;  // UTF-8
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Stop {
        friend bool operator==(const Stop&, const Stop&) = default;
    };
    struct Ignore {
        friend bool operator==(const Ignore&, const Ignore&) = default;
    };
    std::variant<Key, Text, Stop, Ignore> value;

    // From a key press: its Qt key, the text it produced (if any), Control held.
    static PhoneKeyInput forKeyDown(Qt::Key key, const std::optional<std::string>& text, bool control);

    friend bool operator==(const PhoneKeyInput&, const PhoneKeyInput&) = default;
};

// True when the UTF-8 text holds a control character or a character of the range some
// platforms use for function keys (U+F700…U+F8FF).
bool containsControlCharacter(std::string_view text);

}  // namespace mirovan
