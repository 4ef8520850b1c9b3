#include "app/SettingsView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "app/AppFixtures.h"
#include "services/CrashReporter.h"
#include "services/GlobalHotKeys.h"

namespace mirovan {
namespace {

class SettingsViewTests : public ::testing::Test, protected apptest::AppModelFixture {};

TEST_F(SettingsViewTests, SwitchesStartFromTheServicesAndOnlyAChangeIsStored) {
    settings.setBool("analytics.enabled", false);
    settings.setString(CrashReporter::kEnabledKey, "yes");  // not a flag: counts as on
    AnalyticsService storedAnalytics{settings, nullptr};
    CrashReporter crashes{settings};
    SettingsView view(model.mcp(), storedAnalytics, crashes, model.hotKeys(), model.device());
    EXPECT_FALSE(view.usageSwitch().isChecked());
    EXPECT_TRUE(view.crashSwitch().isChecked());
    EXPECT_EQ(settings.stringValue(CrashReporter::kEnabledKey), "yes");

    view.crashSwitch().click();
    view.usageSwitch().click();
    EXPECT_FALSE(settings.boolValue(CrashReporter::kEnabledKey, true));
    EXPECT_TRUE(settings.boolValue("analytics.enabled", false));
    EXPECT_TRUE(storedAnalytics.isEnabled());
}

TEST_F(SettingsViewTests, ListsTheHotKeysWithThoseTheDisplayRefusedMarked) {
    model.registerHotKeys();  // no X display here: every binding is refused
    CrashReporter crashes{settings};
    SettingsView view(model.mcp(), analytics, crashes, model.hotKeys(), model.device());
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Ctrl+Alt+H (unavailable)"));
    EXPECT_TRUE(texts.contains("Ctrl+Alt+Super+9 (unavailable)"));
    EXPECT_EQ(model.hotKeys().bindings().size(), 33u);
}

}  // namespace
}  // namespace mirovan
