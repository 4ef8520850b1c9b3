/*
 * Registers global key combinations, presses them with xdotool and compares the presses and
 * releases that come back with an expected list. Events arrive only while the event loop is
 * pumped, so each test first waits until enough entries are there. Most then pump a little longer,
 * so that a surplus event would still land in the list and fail the comparison.
 */
#include "services/GlobalHotKeys.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "fakes/GuiTestApplication.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

// The rival client below passes this value straight to xcb_grab_key_checked, so these flags have
// to equal X's own modifier bits.
constexpr uint16_t kCtrlAlt = GlobalHotKeys::kControl | GlobalHotKeys::kAlt;

// Real key grabs on a virtual X display, pressed through XTEST while a window of ours
// has the focus.
class GlobalHotKeysX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so nothing tries to grab keys on
        // another platform.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        focused.resize(200, 100);
        focused.show();
        focused.requestActivate();
        pumpUntil([&] { return focused.isActive(); }, std::chrono::seconds(2));
    }

    // Builds a callback that notes a name with its direction: noting("H") called with true adds "H
    // down". It holds this, so the fixture must outlive the hot keys, which are locals of the
    // tests.
    std::function<void(bool)> noting(const std::string& name) {
        return [this, name](bool pressed) { heard.push_back(name + (pressed ? " down" : " up")); };
    }

    // Must stay above the window: members are made in order of declaration, and a QWindow needs
    // the application to exist.
    bool applicationMade = (apptest::ensureGuiApplication(), true);
    QWindow focused;
    std::vector<std::string> heard;
};

TEST_F(GlobalHotKeysX11Test, AComboActsOnceOnPressAndOnceOnReleaseAlsoWithNumLockOn) {
    GlobalHotKeys keys;
    ASSERT_TRUE(keys.registerHotKey(GlobalHotKeys::kKeyH, kCtrlAlt, "H", noting("H")));
    ASSERT_TRUE(
        keys.registerHotKey(GlobalHotKeys::kKeyH, kCtrlAlt | GlobalHotKeys::kShift, "shift H", noting("shift H")));

    xdotool({"key", "ctrl+alt+h"});
    ASSERT_TRUE(pumpUntil([&] { return heard.size() >= 2; }));
    // X matches a grab's modifiers exactly and Num Lock counts as one, so a grab for Ctrl+Alt+H
    // alone would miss this press. The second toggle restores the state for later tests.
    xdotool({"key", "Num_Lock"});
    xdotool({"key", "ctrl+alt+h"});
    xdotool({"key", "Num_Lock"});
    xdotool({"key", "ctrl+alt+shift+h"});
    ASSERT_TRUE(pumpUntil([&] { return heard.size() >= 6; }));
    // The condition is never true, so this pumps for the full 200 ms.
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(heard, (std::vector<std::string>{"H down", "H up", "H down", "H up", "shift H down", "shift H up"}));
}

TEST_F(GlobalHotKeysX11Test, HoldingAComboActsOnceThoughTheServerRepeatsTheKey) {
    GlobalHotKeys keys;
    ASSERT_TRUE(keys.registerHotKey(GlobalHotKeys::kKeyZ, kCtrlAlt, "Z", noting("Z")));
    xdotool({"keydown", "ctrl+alt+z"});
    // Longer than the server's repeat delay, so that repeats are sent meanwhile.
    pumpUntil([] { return false; }, std::chrono::milliseconds(1200));
    xdotool({"keyup", "ctrl+alt+z"});
    ASSERT_TRUE(pumpUntil([&] { return heard.size() >= 2; }));
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(heard, (std::vector<std::string>{"Z down", "Z up"}));
}

TEST_F(GlobalHotKeysX11Test, AComboHeldByAnotherClientIsKeptAsUnavailableAndTheOthersWork) {
    // A connection of its own makes this a separate client; X refuses a grab only when another
    // client holds the same combination.
    xcb_connection_t* rival = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(rival));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(rival)).data->root;
    xcb_void_cookie_t taken = xcb_grab_key_checked(rival, 1, root, kCtrlAlt, GlobalHotKeys::kKeyF,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // The check waits for the server's answer, so the rival's grab is in place before ours is
    // tried; null means no error.
    ASSERT_EQ(xcb_request_check(rival, taken), nullptr);

    GlobalHotKeys keys;
    EXPECT_FALSE(keys.registerHotKey(GlobalHotKeys::kKeyF, kCtrlAlt, "F", noting("F")));
    EXPECT_TRUE(keys.registerHotKey(GlobalHotKeys::kKeyS, kCtrlAlt, "S", noting("S")));
    // The refused key uses up no id: S takes the one F would have had.
    ASSERT_EQ(keys.bindings().size(), 1u);
    EXPECT_EQ(GlobalHotKeys::describe(keys.bindings().at(1)), "Ctrl+Alt+S");
    ASSERT_EQ(keys.refused().size(), 1u);
    EXPECT_EQ(GlobalHotKeys::describe(keys.refused().front()), "Ctrl+Alt+F (unavailable)");
    keys.trigger(2, true);  // no such id

    xdotool({"key", "ctrl+alt+f"});
    xdotool({"key", "ctrl+alt+s"});
    ASSERT_TRUE(pumpUntil([&] { return heard.size() >= 2; }));
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(heard, (std::vector<std::string>{"S down", "S up"}));
    xcb_disconnect(rival);
}

TEST_F(GlobalHotKeysX11Test, DigitsAndSuperBindByKeyPosition) {
    GlobalHotKeys keys;
    // Both bindings use the same key and differ only by Super, so neither may fire for the other.
    ASSERT_TRUE(keys.registerHotKey(GlobalHotKeys::digitKeyCode(4), kCtrlAlt | GlobalHotKeys::kSuper, "cue 4",
                                    noting("cue 4")));
    ASSERT_TRUE(keys.registerHotKey(GlobalHotKeys::digitKeyCode(4), kCtrlAlt, "shot 4", noting("shot 4")));
    xdotool({"key", "ctrl+alt+super+4"});
    xdotool({"key", "ctrl+alt+4"});
    ASSERT_TRUE(pumpUntil([&] { return heard.size() >= 4; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"cue 4 down", "cue 4 up", "shot 4 down", "shot 4 up"}));
    EXPECT_EQ(GlobalHotKeys::describe(keys.bindings().at(1)), "Ctrl+Alt+Super+4");
}

}  // namespace
}  // namespace mirovan
