/*
 * Walks a fake installer through its states and checks the title and buttons the card derives from
 * each. The card state is computed afresh from the installer and two flags on every call, so the
 * installer is what carries over from one check to the next. The last checks cover the download's
 * fraction and its progress text.
 */
#include "editor/inspector/SmartMaskCardState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fakes/FakeSmartMaskSetup.h"

namespace mirovan {
namespace {

TEST(SmartMaskCardState, FollowsTheInstallersStateAndTheActionsItWasGiven) {
    using Button = SmartMaskCardState::Button;
    FakeSmartMaskSetup setup;
    struct Case {
        std::function<void()> arrange;
        bool hasReady;
        bool hasRetry;
        std::string title;
        std::vector<Button> buttons;
    };
    // The rows share one `setup` and run in order, each building on what the rows before it left.
    // The fifth arranges nothing and relies on the failed load set by the fourth, so moving or
    // removing a row changes what later ones test.
    const std::vector<Case> cases{
        {[&] {}, false, false, "Download smart masks", {Button::download}},
        {[&] {
             setup.setPhase({SmartMaskSetupPhase::Kind::downloading, 0, 0});
         },
         false,
         false,
         "Downloading smart masks\u2026",
         {Button::cancel}},
        {[&] { setup.setPhase({SmartMaskSetupPhase::Kind::checking}); },
         false,
         false,
         "Downloading smart masks\u2026",
         {Button::cancel}},
        {[&] {
             // The default phase ends the check started by the row above, which would otherwise
             // still decide the card.
             setup.setPhase({});
             setup.setInstalled(true);
             setup.setLoadFailed(true);
         },
         false,
         false,
         "Smart masks couldn't load",
         {Button::dismiss, Button::downloadAgain}},
        {[&] {}, true, false, "Smart masks couldn't load", {Button::tryAgain, Button::downloadAgain}},
        {[&] { setup.setLoadFailed(false); }, false, false, "Smart masks are ready", {}},
        {[&] {
             setup.offerUpdate(SmartMaskUpdate{2, 1});
         },
         true,
         false,
         "Smart mask update available",
         {Button::update, Button::ready}},
        {[&] {
             // The models are installed by now, yet the failed phase decides the title.
             setup.setPhase({SmartMaskSetupPhase::Kind::failed, 0, 0, SmartMaskDownloadFailure{}});
         },
         true,
         false,
         "Download didn't finish",
         {Button::tryAgain, Button::ready}},
    };
    for (const Case& c : cases) {
        c.arrange();
        const SmartMaskCardState state = SmartMaskCardState::of(setup, c.hasReady, c.hasRetry);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.buttons, c.buttons) << c.title;
    }
    // An empty download shows an empty bar, not a full one.
    setup.setPhase({SmartMaskSetupPhase::Kind::downloading, 0, 0});
    EXPECT_EQ(SmartMaskCardState::of(setup, false, false).fraction, 0);
    setup.setPhase({SmartMaskSetupPhase::Kind::downloading, 12'345'678, 52'100'000});
    // A megabyte here is 1,000,000 bytes: 12,345,678 gives 12.3, where units of 1,048,576 would
    // give 11.8.
    EXPECT_EQ(SmartMaskCardState::of(setup, false, false).progressText, "12.3 of 52.1 MB");
}

}  // namespace
}  // namespace mirovan
