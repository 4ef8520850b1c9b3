/*
 * Triggers menu actions by their visible titles and checks the effect on the model, the settings
 * or the requests for windows. The title is part of each check: an item whose text follows the
 * state must be looked up under the name it has at that moment. Requested windows and editors are
 * recorded in the lists of scenes in the order they were asked for, and these lists grow during a
 * test, so later checks include earlier requests.
 */
#include "app/MirovanCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/AppFixtures.h"
#include "fakes/X11TestInput.h"
#include "library/OpenProjectPanel.h"
#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

// GoogleTest builds a new fixture for each test, so menu state, request lists and the quit count
// do not carry over.
class MirovanCommandsTests : public ::testing::Test, protected apptest::CommandsFixture {};

TEST_F(MirovanCommandsTests, TitlesAndEnablingFollowThePresentingState) {
    StageModel& stage = model.stage();
    EXPECT_NE(commands.action("Hide Phone"), nullptr);
    EXPECT_FALSE(commands.action("Pause Recording")->isEnabled());
    EXPECT_FALSE(commands.action("Hide Controls")->isEnabled());

    // This has to come before the switch to floating mode, where the phone item is disabled:
    // triggering a disabled QAction does nothing.
    commands.action("Hide Phone")->trigger();
    EXPECT_FALSE(stage.isPhonePresent.get());
    EXPECT_NE(commands.action("Show Phone"), nullptr);

    // Floating mode reverses what is available: the phone and inspector items go off and the
    // controls item comes on, which lets the trigger below take effect.
    stage.mode = PresentationMode::floating;
    EXPECT_FALSE(commands.action("Show Phone")->isEnabled());
    EXPECT_FALSE(commands.action("Hide Inspector")->isEnabled());
    EXPECT_TRUE(commands.action("Hide Controls")->isEnabled());
    commands.action("Hide Controls")->trigger();
    EXPECT_NE(commands.action("Show Controls"), nullptr);
}

// The application menu's Quit goes through the program's one quit request; the
// clipboard items act on the field that has the focus.
TEST_F(MirovanCommandsTests, QuitAsksToQuitAndTheEditItemsActOnTheFocusedField) {
    QAction* quit = commands.action("Quit Mirovan");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->trigger();
    EXPECT_EQ(quitRequests, 1);

    // The window is the field's parent and deletes it, so the test must not.
    auto* field = new QLineEdit(QStringLiteral("hello"), &window);
    window.show();
    window.activateWindow();
    field->setFocus();
    // Focus arrives through the window system some time after it is requested, so events are
    // pumped until the field really has it. Without that, Select All would have no field to act
    // on.
    ASSERT_TRUE(x11test::pumpUntil([&] { return field->hasFocus(); }));
    QMenu* edit = nullptr;
    // The text may hold a mnemonic marker, so "&Edit" is compared as "Edit". The removal works on
    // a returned copy and leaves the menu's own title unchanged.
    for (QAction* menu : bar->actions())
        if (menu->menu() && menu->text().remove('&') == QStringLiteral("Edit"))
            edit = menu->menu();
    ASSERT_NE(edit, nullptr);
    // The menu is never popped up here, so the signal is sent by hand. Items are read only
    // afterwards, once anything the menu updates on opening has been updated.
    emit edit->aboutToShow();
    QAction* selectAll = nullptr;
    for (QAction* item : edit->actions())
        if (item->text() == QStringLiteral("Select All"))
            selectAll = item;
    ASSERT_NE(selectAll, nullptr);
    EXPECT_TRUE(selectAll->isEnabled());
    selectAll->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
}

TEST_F(MirovanCommandsTests, PhoneSizeSpeakerNotesAndPhoneSetupGoWhereTheyBelong) {
    const double before = model.appearance().value().stagePhoneScale;
    commands.action("Smaller")->trigger();
    EXPECT_LT(model.appearance().value().stagePhoneScale, before);
    commands.action("Default Size")->trigger();
    // The size was just made smaller, so this exact value shows that the item sets the default
    // outright.
    EXPECT_EQ(model.appearance().value().stagePhoneScale, 0.86);

    EXPECT_EQ(commands.action("Speaker Notes")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    commands.action("Speaker Notes")->trigger();
    ASSERT_NE(model.speakerNotes().panel(), nullptr);
    EXPECT_TRUE(model.speakerNotes().panel()->isVisible());
    model.speakerNotes().panel()->hide();

    commands.action("Set Up Phone…")->trigger();
    EXPECT_EQ(scenes.windows, (std::vector<std::string>{"phone-setup"}));
    // No phone streams, so typing stays off.
    commands.action("Type on Phone")->trigger();
    EXPECT_FALSE(model.stage().isTypingOnPhone.get());
}

TEST_F(MirovanCommandsTests, FrameRateWelcomeAndAgentAccessItemsKeepTheirState) {
    QAction* frameRate = commands.action("Show Frame Rate");
    ASSERT_NE(frameRate, nullptr);
    EXPECT_FALSE(frameRate->isChecked());
    frameRate->trigger();
    EXPECT_TRUE(model.showsFrameRate().get());
    // The fallback is the opposite of the expected value, here and after the second trigger, so a
    // missing key fails both checks.
    EXPECT_TRUE(model.settings().boolValue("showsFrameRate", false));
    frameRate->trigger();
    EXPECT_FALSE(model.settings().boolValue("showsFrameRate", true));

    commands.action("Welcome to Mirovan")->trigger();
    EXPECT_EQ(scenes.windows, (std::vector<std::string>{"welcome"}));
    EXPECT_EQ(commands.action("Settings…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    commands.action("Settings…")->trigger();
    // The earlier welcome request is still in the list, so the whole history is compared and an
    // extra or reordered request would fail.
    EXPECT_EQ(scenes.windows, (std::vector<std::string>{"welcome", "settings"}));
    EXPECT_EQ(commands.action("Import Video…")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    QAction* agents = commands.action("Allow MCP for AI agents");
    ASSERT_NE(agents, nullptr);
    // Compared with the model's current state, so the check does not depend on whether access
    // starts on or off.
    EXPECT_EQ(agents->isChecked(), model.mcp().isEnabled.get());
    EXPECT_NE(commands.action("Copy Claude Code Setup Command"), nullptr);
}

TEST_F(MirovanCommandsTests, OpenProjectOpensTheChosenBundleInAnEditor) {
    const test::TemporaryFolder folder;
    const std::filesystem::path bundle = folder / "Demo.mirovan";
    // The project is a directory, and an empty one is enough because the test stops at the request
    // to open it.
    std::filesystem::create_directories(bundle);
    EXPECT_EQ(commands.action("Open Project…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // The panel is modal: it is answered from the event loop it runs.
    QTimer::singleShot(0, [&] {
        auto* panel = dynamic_cast<OpenProjectPanel*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        // The file must be selected before accept, which closes the panel with whatever is chosen
        // by then.
        panel->selectFile(QString::fromStdString(bundle.string()));
        panel->accept();
    });
    // This call returns only after the panel has closed, so the timer has to be set beforehand,
    // and the locals its handler refers to are still alive when it runs.
    commands.action("Open Project…")->trigger();
    EXPECT_EQ(scenes.editors, (std::vector<std::filesystem::path>{bundle}));
}

}  // namespace
}  // namespace mirovan
