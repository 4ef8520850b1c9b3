/*
 * Builds the settings view directly on the model's services and checks its switches and its table
 * of hot keys. The view, the services and the link gate share the fixture's one settings object,
 * which is how a click in the view reaches the others.
 */
#include "app/SettingsView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <map>

#include "app/AppFixtures.h"
#include "app/LinkCommandGate.h"
#include "services/CrashReporter.h"
#include "services/GlobalHotKeys.h"

namespace mirovan {
namespace {

class SettingsViewTests : public ::testing::Test, protected apptest::AppModelFixture {};

TEST_F(SettingsViewTests, SwitchesStartFromTheServicesAndOnlyAChangeIsStored) {
    settings.setBool("analytics.enabled", false);
    settings.setString(CrashReporter::kEnabledKey, "yes");  // not a flag: counts as on
    // Made after the flag is stored, so it starts from the stored false.
    AnalyticsService storedAnalytics{settings, nullptr};
    CrashReporter crashes{settings};
    SettingsView view(model.mcp(), storedAnalytics, crashes, model.hotKeys(), model.device(), settings);
    EXPECT_FALSE(view.usageSwitch().isChecked());
    EXPECT_TRUE(view.crashSwitch().isChecked());
    // Building the view must not rewrite a value it merely read: "yes" stays until the click below
    // replaces it.
    EXPECT_EQ(settings.stringValue(CrashReporter::kEnabledKey), "yes");

    view.crashSwitch().click();
    view.usageSwitch().click();
    // Each fallback is the opposite of the expected value, so a setting that was never written
    // fails the check.
    EXPECT_FALSE(settings.boolValue(CrashReporter::kEnabledKey, true));
    EXPECT_TRUE(settings.boolValue("analytics.enabled", false));
    EXPECT_TRUE(storedAnalytics.isEnabled());
}

// Off until the user turns it on: then a link may play a cue on the phone.
TEST_F(SettingsViewTests, TheLinksSwitchLetsLinksActOnThePhone) {
    CrashReporter crashes{settings};
    SettingsView view(model.mcp(), analytics, crashes, model.hotKeys(), model.device(), settings);
    // The same gate is asked before and after the click, which shows that it follows the setting
    // while it lives.
    LinkCommandGate gate(executor, settings);
    EXPECT_FALSE(view.linksSwitch().isChecked());
    EXPECT_FALSE(gate.admits(StageCommand::cue(1), false));
    view.linksSwitch().click();
    EXPECT_TRUE(gate.admits(StageCommand::cue(1), false));
    // A second view on the same settings starts switched on, so the click was stored and not just
    // shown.
    EXPECT_TRUE(SettingsView(model.mcp(), analytics, crashes, model.hotKeys(), model.device(), settings)
                    .linksSwitch()
                    .isChecked());
}

// Each key stands on the row of what it does.
TEST_F(SettingsViewTests, ListsEachHotKeyBesideItsAction) {
    model.registerHotKeys();
    CrashReporter crashes{settings};
    SettingsView view(model.mcp(), analytics, crashes, model.hotKeys(), model.device(), settings);
    QGridLayout* rows = nullptr;
    for (const QGroupBox* box : view.findChildren<QGroupBox*>())
        if (box->title() == QStringLiteral("Hot Keys"))
            rows = qobject_cast<QGridLayout*>(box->layout());
    ASSERT_NE(rows, nullptr);
    // Keyed by the hot key's text: two rows with the same key would fall together and leave the
    // count below 33.
    std::map<QString, QString> actionOfKey;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const auto text = [&](int column) {
            QLayoutItem* item = rows->itemAtPosition(row, column);
            const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        // Marked or not, as the display in the test's environment grants it.
        actionOfKey[text(1).remove(QStringLiteral(" (unavailable)"))] = text(0);
    }
    EXPECT_EQ(actionOfKey.size(), 33u);
    // A key the display refuses moves from one list to the other, so the sum holds on any display.
    EXPECT_EQ(model.hotKeys().bindings().size() + model.hotKeys().refused().size(), 33u);
    EXPECT_EQ(actionOfKey["Ctrl+Alt+H"], "Show or hide the phone");
    EXPECT_EQ(actionOfKey["Ctrl+Alt+R"], "Start or stop recording");
    EXPECT_EQ(actionOfKey["Ctrl+Alt+Shift+Z"], "Zoom in, not following the pointer");
    EXPECT_EQ(actionOfKey["Ctrl+Alt+4"], "Go to shot 4");
    EXPECT_EQ(actionOfKey["Ctrl+Alt+Shift+4"], "Replace shot 4 with the current view");
    EXPECT_EQ(actionOfKey["Ctrl+Alt+Super+9"], "Play cue 9");
}

}  // namespace
}  // namespace mirovan
