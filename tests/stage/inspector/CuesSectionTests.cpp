/*
 * Checks how cues are titled and summarised, and drives the inspector section that lists, adds,
 * edits, plays and deletes them. The look's cue list is the shared state: clicks and edits in the
 * section change it, the tests read it back, and a direct change of the look has to show up in the
 * rows. An editor holds on to its cue by id, because positions shift when another cue is deleted.
 * The installed apps reach an editor once the manual executor has run, and a popover closes only
 * after Qt events are pumped.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "fakes/TestApplication.h"
#include "platform/core/ManualExecutor.h"
#include "stage/inspector/CuePresentation.h"
#include "stage/inspector/CuesSection.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

TEST(CuePresentation, SummariesFollowThePayload) {
    // Summaries and titles are separate texts: DarkMode has the title "Dark Mode", while its
    // summary adds the switch state, as in "Dark mode toggle". A notification titled "Hi" is
    // summed up by that title, not by its text "Tap".
    const std::pair<CueAction, std::string> cases[] = {
        {{CueAction::Notification{"", "Tap to open"}}, "Notification"},
        {{CueAction::Notification{"Hi", "Tap"}}, "Hi"},
        {{CueAction::OpenLink{""}}, ""},
        {{CueAction::DarkMode{CueSwitch::toggle}}, "Dark mode toggle"},
        {{CueAction::DarkMode{CueSwitch::on}}, "Dark mode on"},
        {{CueAction::TypeText{""}}, "\u201C\u201D"},
        {{CueAction::AirplaneMode{CueSwitch::off}}, "Airplane mode off"},
        {{CueAction::OpenApp{""}}, "Choose an app"},
        {{CueAction::PressKey{SystemKey::recents}}, "Recents"},
    };
    for (const auto& [action, summary] : cases)
        EXPECT_EQ(cueSummary(action), summary) << cueTitle(action);
    std::vector<std::string_view> titles;
    for (const CueAction& action : cueTemplates())
        titles.push_back(cueTitle(action));
    // The order matters beyond the menu, since the tests below pick templates by index: 0 is Type
    // Text, 1 Open App, 2 Open Link and 6 Notification.
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Type Text", "Open App", "Open Link", "System Button",
                                                      "Airplane Mode", "Dark Mode", "Notification"}));
    // A plain example address, as a user would type one.
    EXPECT_EQ(cueSummary(cueTemplates()[0]), "\u201Chello@example.com\u201D");
}

// Members are built from top to bottom and destroyed in reverse. The application must exist before
// the section, which is a widget, and the section goes before the look, executor and list it
// refers to.
struct CuesSectionTest : ::testing::Test {
    CueEditor::InstalledApps installed = []() -> Task<std::vector<std::string>> {
        co_return std::vector<std::string>{"com.example.mail", "com.example.maps"};
    };
    bool applicationReady = (apptest::ensureApplication(), true);
    ManualExecutor main;
    AppearanceSettings look{Appearance{}, [](const Appearance&) {}};
    std::vector<int> played;
    CuesSection section{look, [this](int slot) { played.push_back(slot); }, installed, main};

    const Cue& cue(std::size_t index) const { return look.value().cues.at(index); }
    QString slotOf(std::size_t row) const {
        return section.rows().at(row)->findChild<QLabel*>(QStringLiteral("slot"))->text();
    }
};

TEST_F(CuesSectionTest, NineCuesCanBeAddedAndRowsRenumberAfterADelete) {
    EXPECT_TRUE(section.rows().empty());
    for (int i = 0; i < 8; ++i)
        section.addCue(cueTemplates()[0]);
    EXPECT_FALSE(section.addButton()->isHidden());
    section.addCue(cueTemplates()[6]);
    EXPECT_TRUE(section.addButton()->isHidden());
    ASSERT_EQ(section.rows().size(), 9u);
    EXPECT_NE(cue(0).id, cue(1).id);  // the same template twice gives two cues

    // Copied before the delete because positions shift: the cue at index 2 moves to index 1, and
    // its row must then read "2", as slots count from one.
    const Uuid third = cue(2).id;
    section.deleteCue(cue(1).id);
    EXPECT_FALSE(section.addButton()->isHidden());
    EXPECT_EQ(cue(1).id, third);
    EXPECT_EQ(slotOf(1), "2");
    section.rows().at(1)->findChildren<QToolButton*>().back()->click();  // its play button
    EXPECT_EQ(played, std::vector<int>{2});

    // A stored look with more than nine lists them all, numbered on.
    look.update([](Appearance& a) {
        // The limit of nine holds for adding, not for the look. Eight cues are left after the
        // delete, so three are pushed here to reach eleven.
        while (a.cues.size() < 11)
            a.cues.push_back(Cue{Uuid::random(), {CueAction::PressKey{SystemKey::home}}, {}});
    });
    ASSERT_EQ(section.rows().size(), 11u);
    EXPECT_EQ(slotOf(10), "11");
}

TEST_F(CuesSectionTest, TheEditorFollowsItsCueByIdAndClosesWhenItIsGone) {
    section.addCue({CueAction::Notification{"First", "one"}});
    section.addCue({CueAction::TypeText{"hello"}});
    const Uuid typing = cue(1).id;
    section.edit(typing);
    CueEditor* editor = section.openEditor();
    ASSERT_NE(editor, nullptr);
    QLineEdit* text = editor->field("Text");
    ASSERT_NE(text, nullptr);

    // Another cue goes while the editor is open: the edit lands on its own cue.
    section.deleteCue(cue(0).id);
    text->setText("it's $(reboot)");
    // setText does not raise textEdited, which Qt keeps for typing by the user, so the signal is
    // sent by hand.
    emit text->textEdited(text->text());
    ASSERT_EQ(look.value().cues.size(), 1u);
    EXPECT_EQ(cue(0).id, typing);
    EXPECT_EQ(cue(0).action, (CueAction{CueAction::TypeText{"it's $(reboot)"}}));

    // A NUL cannot reach the phone's shell: refused, and the field shows the cue again.
    emit text->textEdited(QString::fromUtf8("bad\0text", 8));
    // The length of 8 was passed so that the NUL stays inside the string; without it fromUtf8
    // would stop after "bad".
    EXPECT_EQ(cue(0).action, (CueAction{CueAction::TypeText{"it's $(reboot)"}}));
    EXPECT_EQ(text->text(), "it's $(reboot)");

    // The cue itself goes: nothing is written and the editor's popover closes.
    section.deleteCue(typing);
    emit text->textEdited("late");
    EXPECT_TRUE(look.value().cues.empty());
    EXPECT_TRUE(x11test::pumpUntil([&] { return section.openEditor() == nullptr; }));
}

TEST_F(CuesSectionTest, AnOpenAppCueChoosesFromTheInstalledApps) {
    section.addCue(cueTemplates()[1]);
    section.edit(cue(0).id);
    CueEditor* editor = section.openEditor();
    ASSERT_NE(editor, nullptr);
    QComboBox* apps = editor->picker("Installed Apps");
    ASSERT_NE(apps, nullptr);
    main.runUntilIdle();
    // Two packages plus the "Choose…" entry at index 0, so index 2 below means com.example.maps.
    ASSERT_EQ(apps->count(), 3);
    EXPECT_EQ(apps->currentText(), "Choose…");
    apps->activated(2);
    EXPECT_EQ(cue(0).action, (CueAction{CueAction::OpenApp{"com.example.maps"}}));
    EXPECT_EQ(editor->field("Package")->text(), "com.example.maps");
    apps->activated(0);
    EXPECT_EQ(cue(0).action, (CueAction{CueAction::OpenApp{""}}));
    EXPECT_EQ(editor->field("Package")->text(), "");
}

TEST_F(CuesSectionTest, AnEditorLivesUntilTheNextOneOrItsSectionGoes) {
    section.addCue(cueTemplates()[0]);
    section.addCue(cueTemplates()[2]);
    section.edit(cue(0).id);
    const QPointer<CueEditor> first = section.openEditor();
    section.edit(cue(1).id);
    CueEditor* second = section.openEditor();
    ASSERT_NE(second, first.data());
    // The first popover is deleted later; its going leaves the second in place.
    EXPECT_TRUE(x11test::pumpUntil([&] { return first.isNull(); }));
    // Flushes deletions still waiting in the queue, so a second popover wrongly scheduled along
    // with the first would be gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(section.openEditor(), second);

    // A section deleted with its editor open takes the popover along.
    auto* other = new CuesSection{look, [](int) {}, installed, main};
    other->edit(cue(0).id);
    const QPointer<CueEditor> open = other->openEditor();
    ASSERT_FALSE(open.isNull());
    delete other;
    // No events are pumped after the delete, so the popover has to go within the section's own
    // destruction.
    EXPECT_TRUE(open.isNull());
}

}  // namespace
}  // namespace mirovan
