/*
 * Tests the inspector's Android sections without a phone, by working their controls and reading
 * the results back. A choice made in a section goes into the shared `AppearanceSettings` and on to
 * the device model as something wanted, and a change to the look or the model shows in the
 * controls. The fixture's look and model are shared by the sections a test builds, which is how
 * one section is seen to follow another. The device button tile is tested by itself, by the downs
 * and ups it sends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QMouseEvent>

#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/DemoStatesSection.h"
#include "stage/inspector/DeveloperSection.h"
#include "stage/inspector/DeviceButtonTile.h"
#include "stage/inspector/PhoneDisplaySection.h"
#include "stage/inspector/StatusBarSection.h"
#include "ui/GlyphImages.h"
#include "ui/SegmentedPicker.h"

namespace mirovan {
namespace {

// A release is sent with no button held, and a press or move with the left one held, as a real
// mouse would report them.
void mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(DeviceButtonTile, EveryDownIsMatchedByOneUp) {
    apptest::ensureApplication();
    std::vector<bool> sent;
    DeviceButtonTile tile("Volume +", "speaker.wave.3", [&](bool down) { sent.push_back(down); });
    tile.resize(90, 60);
    tile.show();
    const QPoint inside(40, 30);

    // A click: one down, one up, not a second tap from the click that follows.
    mouse(&tile, QEvent::MouseButtonPress, inside);
    EXPECT_EQ(sent, std::vector<bool>{true});
    mouse(&tile, QEvent::MouseButtonRelease, inside);
    // The condition is never true, so this waits the full 30 ms. A second tap sent late from the
    // event loop would then be in `sent` before the check.
    x11test::pumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));

    // Held: the up waits for the release; released outside, it still comes, once.
    sent.clear();
    mouse(&tile, QEvent::MouseButtonPress, inside);
    x11test::pumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(sent, std::vector<bool>{true});
    // The tile is 90 x 60, so (400, 400) is well outside it when the release comes.
    mouse(&tile, QEvent::MouseMove, QPoint(400, 400));
    mouse(&tile, QEvent::MouseButtonRelease, QPoint(400, 400));
    x11test::pumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));

    // Without a pointer (the keyboard): a whole tap.
    sent.clear();
    // `click()` produces no mouse events, so the tile has to send both the down and the up by
    // itself.
    tile.click();
    x11test::pumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
}

// Member order matters. The application comes first because `section` is a widget, and the model,
// look and section are built from members declared above them; destruction runs the other way.
struct AndroidSectionTest : ::testing::Test {
    // The comma expression runs the call and yields true, which makes it a member initialiser that
    // runs before the others.
    bool applicationReady = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    AppearanceSettings look{Appearance{}, [](const Appearance&) {}};
    AndroidSection section{device, look};
};

TEST_F(AndroidSectionTest, WithoutAPhoneChoicesWaitInTheLook) {
    EXPECT_EQ(section.appearancePicker()->chosen(), 0);
    EXPECT_FALSE(section.appearancePicker()->isEnabled());
    ASSERT_EQ(section.tiles().size(), 6u);
    // The label uses the true minus sign, U+2212, not a hyphen.
    EXPECT_EQ(section.tiles()[4]->text(), "Volume \u2212");
    EXPECT_FALSE(section.tiles()[0]->isEnabled());

    // Raises the signal Qt sends for a user's choice. It doesn't move the box's own selection, so
    // what is checked next comes from the handler.
    section.screen()->activated(section.screen()->findText("Tablet"));
    EXPECT_EQ(look.value().screenProfile, ScreenProfile::tablet);
    EXPECT_EQ(device.wantsScreenProfile(), ScreenProfile::tablet);
    section.animations()->activated(section.animations()->findText("5\u00D7 Slower"));
    EXPECT_EQ(look.value().animationSpeed, AnimationSpeed::slow5x);
    EXPECT_EQ(device.wantsAnimationSpeed(), AnimationSpeed::slow5x);

    // Known but with the phone gone: a choice of Dark changes nothing.
    device.androidAppearance = DeviceAppearance::light;
    // A known appearance is enough to enable the picker, even with no phone connected.
    EXPECT_TRUE(section.appearancePicker()->isEnabled());
    section.appearancePicker()->segment(1)->click();
    EXPECT_EQ(device.androidAppearance.get(), DeviceAppearance::light);
    // The click on Dark moved the segment, so the picker has to go back to the value the model
    // still holds.
    EXPECT_EQ(section.appearancePicker()->chosen(), 0);

    // A look changed elsewhere shows in the same pickers.
    look.update([](Appearance& a) { a.screenProfile = ScreenProfile::foldable; });
    EXPECT_EQ(section.screen()->currentText(), "Foldable");
}

TEST_F(AndroidSectionTest, TheDeveloperSectionKeepsLayoutBoundsInTheLook) {
    int logWindows = 0;
    int choices = 0;
    DeveloperSection developer(DeveloperSection::Services{
        device, look, [](std::filesystem::path) -> Task<std::string> { co_return ""; }, [&] { ++logWindows; },
        [&](QWidget*, std::function<void(std::filesystem::path)>) { ++choices; }});
    developer.layoutBounds()->click();
    EXPECT_TRUE(look.value().phoneTweaks.showsLayoutBounds);
    EXPECT_TRUE(device.wantsTweaks().showsLayoutBounds);
    look.update([](Appearance& a) { a.phoneTweaks.showsLayoutBounds = false; });
    EXPECT_FALSE(developer.layoutBounds()->isChecked());

    // No phone: nothing to install on, and no message yet.
    EXPECT_EQ(developer.install()->text(), "Install…");
    EXPECT_FALSE(developer.install()->isEnabled());
    // Qt ignores `click()` on a disabled button, so the file choice is never asked for.
    developer.install()->click();
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(developer.footerText().isEmpty());
    developer.openLogs()->click();
    EXPECT_EQ(logWindows, 1);
}

TEST_F(AndroidSectionTest, TheStatusBarTimeShowsOnlyWithTheCleanStatusBar) {
    // The last argument decides whether the section has a mute control: with false, the accessor
    // returns null.
    StatusBarSection android(look, device, true);
    StatusBarSection simulator(look, device, false);
    android.show();
    // `isVisibleTo` asks whether the row would show inside its section, whatever the state of the
    // windows above it.
    EXPECT_FALSE(android.time()->isVisibleTo(&android));
    ASSERT_NE(android.muteWhileRecording(), nullptr);
    EXPECT_EQ(simulator.muteWhileRecording(), nullptr);

    android.cleanStatusBar()->click();
    EXPECT_TRUE(look.value().cleanStatusBar);
    EXPECT_TRUE(device.wantsCleanStatusBar());
    EXPECT_TRUE(android.time()->isVisibleTo(&android));
    // This section was not touched. It follows because both share one look.
    EXPECT_TRUE(simulator.cleanStatusBar()->isChecked());
    android.time()->segment(1)->click();
    EXPECT_EQ(look.value().statusBarClock, StatusBarClock::nineFortyOne);
    EXPECT_EQ(device.wantsStatusBarClock(), StatusBarClock::nineFortyOne);
    EXPECT_EQ(simulator.time()->chosen(), 1);

    android.muteWhileRecording()->click();
    EXPECT_TRUE(look.value().silencesNotificationsWhileRecording);
    EXPECT_FALSE(device.isQuiet());  // only a recording mutes
}

TEST_F(AndroidSectionTest, DemoStatesWaitForAPhoneAndShowWhatItHolds) {
    DemoStatesSection states(device);
    states.show();
    // With no phone the section is disabled, but its controls still have values to show.
    EXPECT_FALSE(states.isEnabled());
    EXPECT_EQ(states.battery()->currentText(), "Real");
    EXPECT_TRUE(states.wifi()->isVisibleTo(&states));
    EXPECT_FALSE(states.wifiNeedsUSB()->isVisibleTo(&states));
    // Assigning to the model updates the controls at once, with no event loop run in between.
    device.phoneStates() = PhoneStates{PhoneBattery::low, true, false, true};
    EXPECT_EQ(states.battery()->currentText(), "Low, 15%");
    EXPECT_TRUE(states.batterySaver()->isChecked());
    EXPECT_FALSE(states.mobileData()->isChecked());
}

TEST_F(AndroidSectionTest, DisplayChoicesChangeOneTweakEach) {
    PhoneDisplaySection display(look, device);
    // Sets a tweak that the display section doesn't offer. If a choice there wrote a fresh set of
    // tweaks instead of changing one field, this would be lost.
    look.update([](Appearance& a) { a.phoneTweaks.showsLayoutBounds = true; });
    display.navigation()->activated(display.navigation()->findText("Three Buttons"));
    display.accent()->activated(display.accent()->findText("Orange"));
    EXPECT_EQ(look.value().phoneTweaks.navigation, PhoneNavigation::buttons);
    EXPECT_EQ(look.value().phoneTweaks.accent, PhoneAccent::orange);
    EXPECT_TRUE(look.value().phoneTweaks.showsLayoutBounds);  // the others pass through
    // The device is asked for the whole set of tweaks, not just the field that changed last.
    EXPECT_EQ(device.wantsTweaks(), look.value().phoneTweaks);
    look.update([](Appearance& a) { a.phoneTweaks.textSize = PhoneTextSize::largest; });
    EXPECT_EQ(display.textSize()->currentText(), "Largest");
    // Each colour wears the shared colour dot.
    const QImage orange = display.accent()->itemIcon(display.accent()->findText("Orange")).pixmap(12).toImage();
    // Images in different formats compare unequal, so both are brought to one format first. Both
    // are also made at size 12.
    EXPECT_EQ(orange.convertToFormat(QImage::Format_ARGB32),
              colorDotImage(QColor(0xF2, 0x99, 0x00), 12).toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace mirovan
