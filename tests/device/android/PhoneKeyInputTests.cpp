#include <gtest/gtest.h>

#include "device/android/PhoneKeyInput.h"

namespace mirovan {
namespace {

using Input = PhoneKeyInput;

TEST(PhoneKeyInput, KeysWinOverTextAndControl) {
    EXPECT_EQ(Input::forKeyDown(Qt::Key_Escape, "\x1b", false), Input{Input::Stop{}});
    const std::pair<Qt::Key, int32_t> keys[] = {{Qt::Key_Return, 66}, {Qt::Key_Enter, 66},  {Qt::Key_Backspace, 67},
                                                {Qt::Key_Delete, 112}, {Qt::Key_Tab, 61},    {Qt::Key_Left, 21},
                                                {Qt::Key_Up, 19},      {Qt::Key_Home, 122},  {Qt::Key_PageDown, 93},
                                                // Shift+Tab, which Qt reports as a key of its own.
                                                {Qt::Key_Backtab, 61}};
    for (const auto& [key, code] : keys)
        EXPECT_EQ(Input::forKeyDown(key, "\r", true), Input{Input::Key{code}}) << key;
}

TEST(PhoneKeyInput, PrintableTextOnlyWithoutControl) {
    EXPECT_EQ(Input::forKeyDown(Qt::Key_A, "a", false), Input{Input::Text{"a"}});
    EXPECT_EQ(Input::forKeyDown(Qt::Key_A, "A", false), Input{Input::Text{"A"}});
    EXPECT_EQ(Input::forKeyDown(Qt::Key_A, "\x01", true), Input{Input::Ignore{}});
    EXPECT_EQ(Input::forKeyDown(Qt::Key_Eacute, "é", false), Input{Input::Text{"é"}});
    EXPECT_EQ(Input::forKeyDown(Qt::Key_F5, std::nullopt, false), Input{Input::Ignore{}});
    EXPECT_EQ(Input::forKeyDown(Qt::Key_F5, "\xEF\x9C\x88", false), Input{Input::Ignore{}});  // U+F708
    EXPECT_EQ(Input::forKeyDown(Qt::Key_F5, "", false), Input{Input::Ignore{}});
    EXPECT_FALSE(containsControlCharacter("日本語"));
}

}  // namespace
}  // namespace mirovan
