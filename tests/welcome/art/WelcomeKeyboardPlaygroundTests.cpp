/*
 * Runs scripted key presses and releases against the keyboard playground and compares the state
 * left at the end with a table. Time comes from a manual executor that the test advances by hand,
 * so the line between a tap and a hold can be tested without real waiting. Each case gets a fresh
 * clock and playground, so nothing carries over from one to the next.
 */
#include "welcome/art/WelcomeKeyboardPlayground.h"

#include <gtest/gtest.h>

#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// One key event of a script; `shift` matters only for presses, because releases pass on the key
// alone.
struct Step {
    enum Kind { down, up } kind;
    const char* key;
    bool shift = false;
    double after = 0;  // seconds of waiting before the step
};

// What the playground shows after a script. `pressed` holds cap labels, so the key "z" appears as
// "Z", and a press with shift adds the arrow cap.
struct State {
    bool zoomed;
    bool still;
    bool hidden;
    std::set<std::string> pressed;
    friend bool operator==(const State&, const State&) = default;
};

// Lets GoogleTest print both states in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const State& state) {
    out << "zoomed " << state.zoomed << " still " << state.still << " hidden " << state.hidden << " pressed";
    for (const auto& key : state.pressed)
        out << ' ' << key;
    return out;
}

TEST(WelcomeKeyboardPlaygroundTest, TapsHoldsShiftAndHideFollowTheStagesShortcuts) {
    // A release up to and including 0.3 s after the press counts as a tap. In the last case Z goes
    // down at 0 and up at 0.2, so the zoom stays; that release also empties the lit caps, H
    // included, although H was never released.
    const struct {
        const char* name;
        std::vector<Step> steps;
        State end;
    } cases[] = {
        {"a tap of exactly 0.3 s leaves the zoom on", {{Step::down, "z"}, {Step::up, "z", false, 0.3}}, {true, false, false, {}}},
        {"a hold turns it off at the release", {{Step::down, "z"}, {Step::up, "z", false, 0.31}}, {false, false, false, {}}},
        {"a second tap turns a tapped zoom off",
         {{Step::down, "z"}, {Step::up, "z", false, 0.1}, {Step::down, "z", false, 1}, {Step::up, "z", false, 0.1}},
         {false, false, false, {}}},
        {"repeated presses of a held Z change nothing",
         {{Step::down, "z"}, {Step::down, "z", false, 0.5}, {Step::down, "z", false, 0.5}},
         {true, false, false, {"Z"}}},
        {"shift Z zooms and stays put; its release only clears the caps",
         {{Step::down, "z", true}, {Step::up, "z", false, 2}}, {true, true, false, {}}},
        {"shift Z twice turns both off", {{Step::down, "z", true}, {Step::up, "z"}, {Step::down, "z", true}},
         {false, false, false, {"\u21E7", "Z"}}},
        {"a plain Z leaves still mode and ends the zoom at its release",
         {{Step::down, "z", true}, {Step::up, "z"}, {Step::down, "z", false, 1}, {Step::up, "z", false, 1}},
         {false, false, false, {}}},
        {"H toggles the phone, with or without shift", {{Step::down, "h"}, {Step::up, "h"}, {Step::down, "h", true}},
         {false, false, false, {"H"}}},
        {"H while Z is held lights H; Z's release still applies its rule",
         {{Step::down, "z"}, {Step::down, "h", false, 0.1}, {Step::up, "z", false, 0.1}}, {true, false, true, {}}},
    };
    for (const auto& example : cases) {
        ManualExecutor clock;
        WelcomeKeyboardPlayground playground(clock);
        for (const Step& step : example.steps) {
            // The wait must pass before the event is sent, since it is the time the previous state
            // lasted.
            clock.advance(Seconds(step.after));
            if (step.kind == Step::down)
                playground.keyDown(step.key, step.shift);
            else
                playground.keyUp(step.key);
        }
        EXPECT_EQ((State{playground.isZoomed, playground.isStill, playground.isPhoneHidden, playground.pressed}),
                  example.end)
            << example.name;
    }
}

}  // namespace
}  // namespace mirovan
