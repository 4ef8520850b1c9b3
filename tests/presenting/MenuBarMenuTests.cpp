/*
 * Reads the menu's entries as text after putting the device or the stage into a given state, and
 * triggers entries to see what they start. The menu is never opened: entries() announces that it
 * is about to show, which brings it up to date, and entry() then looks up an action among those
 * present. A state change therefore needs a call to entries() before its effect can be looked up.
 */
#include "presenting/MenuBarMenu.h"

#include <gtest/gtest.h>

#include <QAction>

#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"

namespace mirovan {
namespace {

class MenuBarMenuTests : public presentingtest::PresentationFixture {
protected:
    MenuBarMenuTests() { apptest::ensureApplication(); }

    // The entries as the menu shows them once opened: separators as "-", disabled ones in
    // brackets.
    std::vector<std::string> entries() {
        // Emits the signal by name and runs its slots before returning, so the loop below sees the
        // refreshed actions.
        QMetaObject::invokeMethod(&menu, "aboutToShow");
        std::vector<std::string> shown;
        for (const QAction* action : menu.actions()) {
            const std::string text = action->isSeparator() ? "-" : action->text().toStdString();
            shown.push_back(action->isEnabled() ? text : "[" + text + "]");
        }
        return shown;
    }
    // Does not refresh the menu, and gives null when no action has exactly this text, so ask for
    // one that entries() has just listed.
    QAction* entry(const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // The order matters: presentation and menu hold on to stage, so it is built before them and
    // destroyed after them.
    StageModel stage{services()};
    // Answers the presenting operations the buttons start.
    PresentationController presentation{stage};
    int projectsOpened = 0;
    int quits = 0;
    MenuBarMenu menu{stage, device, {[this] { ++projectsOpened; }, [this] { ++quits; }}};
};

TEST_F(MenuBarMenuTests, TellsThePhonesStateAndOffersRetryOnlyAfterAFailure) {
    using State = DeviceViewerModel::State;
    const std::vector<std::pair<State, std::string>> lines{
        {State::idle(), "Looking for a phone"},     {State::searching(), "Looking for a phone"},
        {State::waiting(), "Connect a phone"},      {State::connecting("Pixel"), "Connecting"},
        {State::streaming("Tom & Jerry"), "Tom && Jerry"}, {State::failed("adb exploded"), "Can't connect"},
    };
    for (const auto& [state, line] : lines) {
        device.state = state;
        const auto shown = entries();
        EXPECT_EQ(shown.front(), "[" + line + "]");
        // Checks both directions: after a failure the second entry is Retry Connection, and in the
        // five other states it must not be. A lone & in an action's text marks a shortcut letter,
        // hence the doubled one in the phone's name above.
        EXPECT_EQ(shown[1] == "Retry Connection", state.kind() == State::Kind::failed) << line;
    }
}

TEST_F(MenuBarMenuTests, ListsPresentingRecordingProjectsAndQuitInOrder) {
    EXPECT_EQ(entries(), (std::vector<std::string>{"[Looking for a phone]", "-", "Present in a Window", "Full Screen",
                                                   "Float Phone", "-", "Record", "Projects…", "-", "Quit Mirovan"}));
    entry("Projects…")->trigger();
    entry("Quit Mirovan")->trigger();
    EXPECT_EQ(projectsOpened, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(entry("Quit Mirovan")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    stage.mode = PresentationMode::floating;  // a recording cannot start while floating
    stage.areFloatingControlsVisible = true;
    const auto floating = entries();
    // Looked up by text rather than by place, as only presence and the disabled brackets matter
    // here.
    EXPECT_NE(std::find(floating.begin(), floating.end(), "Hide Controls"), floating.end());
    EXPECT_NE(std::find(floating.begin(), floating.end(), "[Record]"), floating.end());
}

TEST_F(MenuBarMenuTests, TheActiveWayToPresentReadsStopPresentingAndTheOthersWait) {
    stage.presentInWindow();
    const auto shown = entries();
    // Index 2 follows the state line and a separator; the entry keeps its place and changes its
    // text, while the two after it are disabled.
    EXPECT_EQ(shown[2], "Stop Presenting");
    EXPECT_EQ(shown[3], "[Full Screen]");
    EXPECT_EQ(shown[4], "[Float Phone]");
    entry("Stop Presenting")->trigger();
    EXPECT_FALSE(stage.isPresentingInWindow.get());
}

}  // namespace
}  // namespace mirovan
