/*
 * Checks that the first toggle makes the notes panel and later ones only hide and show it, over an
 * in-memory settings store and a clock that moves by hand.
 */
#include "presenting/SpeakerNotesController.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "fakes/TestApplication.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

class SpeakerNotesControllerTest : public ::testing::Test {
protected:
    // Widgets need the application before any member is made.
    bool applicationMade = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
};

TEST_F(SpeakerNotesControllerTest, ThePanelIsMadeOnceAndTogglesWithItsNotesKept) {
    SpeakerNotesController notes(settings, executor);
    EXPECT_EQ(notes.panel(), nullptr);
    notes.toggle();
    ASSERT_NE(notes.panel(), nullptr);
    // Held across the next two toggles: the same pointer at the end, with the typed text still in
    // the editor, shows that the panel was hidden and not made anew.
    QWidget* panel = notes.panel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Speaker Notes");
    notes.view()->editor().setPlainText("kept");
    notes.toggle();
    EXPECT_FALSE(panel->isVisible());
    notes.toggle();
    EXPECT_EQ(notes.panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(notes.view()->editor().toPlainText(), "kept");
}

}  // namespace
}  // namespace mirovan
