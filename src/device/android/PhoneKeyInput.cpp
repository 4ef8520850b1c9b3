#include "device/android/PhoneKeyInput.h"

#include <array>
#include <utility>

namespace mirovan {

namespace {

// Shift+Tab reaches Qt as its own key, Backtab; the phone gets the Tab key for it, as a
// Mac key code names the key and not the Shift held with it.
constexpr std::array<std::pair<Qt::Key, int32_t>, 14> androidKeys{{
    {Qt::Key_Return, 66},
    {Qt::Key_Enter, 66},
    {Qt::Key_Backspace, 67},
    {Qt::Key_Delete, 112},
    {Qt::Key_Tab, 61},
    {Qt::Key_Backtab, 61},
    {Qt::Key_Left, 21},
    {Qt::Key_Right, 22},
    {Qt::Key_Down, 20},
    {Qt::Key_Up, 19},
    {Qt::Key_Home, 122},
    {Qt::Key_End, 123},
    {Qt::Key_PageUp, 92},
    {Qt::Key_PageDown, 93},
}};

}  // namespace

PhoneKeyInput PhoneKeyInput::forKeyDown(Qt::Key key, const std::optional<std::string>& text, bool control) {
    if (key == Qt::Key_Escape)
        return {Stop{}};
    for (const auto& [qtKey, androidKey] : androidKeys)
        if (qtKey == key)
            return {Key{androidKey}};
    if (!text || control || text->empty() || containsControlCharacter(*text))
        return {Ignore{}};
    return {Text{*text}};
}

bool containsControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // U+F700…U+F8FF is EF 9C 80 … EF A3 BF in UTF-8.
        if (byte == 0xEF && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x9C && next <= 0xA3)
                return true;
        }
    }
    return false;
}

}  // namespace mirovan
