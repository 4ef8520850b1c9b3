#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "services/AnalyticsService.h"
#include "fakes/TestApplication.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "services/ServiceFakes.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/window/DevicePickerPopover.h"
#include "stage/window/DeviceOptionRow.h"
#include "stage/window/IPhoneOptionRow.h"

namespace mirovan {
namespace {

// The program's own device viewer: the Apple device kinds are the stand-ins of this
// system. iPhone Mirroring is always offered, drawn as unavailable; the rescan on opening
// finds no cabled iPhone and no simulator here, so they are never listed.
TEST(DevicePickerOnThisSystem, ListsAndroidPhonesAndIPhoneMirroringAsUnavailable) {
    apptest::ensureApplication();
    ManualExecutor main;
    InMemorySettingsStore settings;
    apptest::RecordingAnalyticsClient client;
    AnalyticsService analytics(settings, &client);
    DeviceViewerModel viewer(DeviceViewerModel::Services{main, settings, analytics, apptest::adbNeverFound});
    viewer.devices = std::vector<AndroidDevice>{{"R58M", AndroidDevice::State::device, "Pixel_8", std::nullopt}};
    viewer.iPhoneName = std::string("Ann's iPhone");  // left from before, say

    QWidget window;
    window.resize(400, 300);
    window.show();
    DevicePickerPopover picker(viewer, &window);
    picker.show();
    QApplication::processEvents();
    ASSERT_TRUE(picker.isVisible());
    ASSERT_TRUE(main.runUntil([&] { return !viewer.iPhoneName.get(); }, std::chrono::seconds(5)));
    QApplication::processEvents();

    ASSERT_EQ(picker.rows().size(), 1u);
    EXPECT_EQ(picker.rows()[0]->shown().title, "Pixel 8");
    std::vector<std::string> texts;
    for (const QLabel* label : picker.findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Android", "iPhone Mirroring", "Beta"}));

    IPhoneOptionRow* mirroring = picker.mirroringRow();
    ASSERT_NE(mirroring, nullptr);
    EXPECT_EQ(mirroring->name(), "iPhone Mirroring");
    EXPECT_EQ(mirroring->detail(), "Click to tap \u00B7 macOS 15+");
    EXPECT_FALSE(mirroring->isConnected());
    EXPECT_FALSE(mirroring->isEnabled());
    EXPECT_GE(mirroring->width(), picker.rows()[0]->width());
    mirroring->click();
    EXPECT_TRUE(picker.isVisible()) << "an unavailable row takes no click";
    EXPECT_TRUE(viewer.apple().simulators.get().empty());

    // With nothing plugged in, the empty state comes before it.
    viewer.devices = std::vector<AndroidDevice>{};
    QApplication::processEvents();
    EXPECT_TRUE(picker.showsEmptyState());
    ASSERT_NE(picker.mirroringRow(), nullptr);
    EXPECT_FALSE(picker.mirroringRow()->isEnabled());
    // Only the Android help: a cabled iPhone cannot be shown on this system.
    std::vector<std::string> help;
    for (const QLabel* label : picker.findChildren<QLabel*>())
        if (!label->text().isEmpty())  // not the symbols
            help.push_back(label->text().toStdString());
    EXPECT_EQ(help, (std::vector<std::string>{"Connect a phone", "Android",
                                              "Plug in with a cable and turn on USB debugging in Developer options.",
                                              "iPhone Mirroring", "Beta"}));
}

}  // namespace
}  // namespace mirovan
