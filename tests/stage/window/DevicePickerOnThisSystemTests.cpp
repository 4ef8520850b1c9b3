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

namespace mirovan {
namespace {

// The program's own device viewer: the Apple device kinds are the stand-ins of this system.
TEST(DevicePickerOnThisSystem, ListsAndroidPhonesAndNoAppleRows) {
    apptest::ensureApplication();
    ManualExecutor main;
    InMemorySettingsStore settings;
    apptest::RecordingAnalyticsClient client;
    AnalyticsService analytics(settings, &client);
    DeviceViewerModel viewer(DeviceViewerModel::Services{main, settings, analytics, apptest::adbNeverFound});
    viewer.devices = std::vector<AndroidDevice>{{"R58M", AndroidDevice::State::device, "Pixel_8", std::nullopt}};
    viewer.iPhoneName = std::string("Ann's iPhone");

    QWidget window;
    window.resize(400, 300);
    window.show();
    DevicePickerPopover picker(viewer, &window);
    picker.show();
    QApplication::processEvents();
    ASSERT_TRUE(picker.isVisible());

    ASSERT_EQ(picker.rows().size(), 1u);
    EXPECT_EQ(picker.rows()[0]->shown().title, "Pixel 8");
    for (const QLabel* label : picker.findChildren<QLabel*>()) {
        const std::string text = label->text().toStdString();
        for (const char* apple : {"iPhone", "Simulator", "iOS", "Mirroring"})
            EXPECT_EQ(text.find(apple), std::string::npos) << text;
    }
    EXPECT_TRUE(viewer.apple().simulators.get().empty());
}

}  // namespace
}  // namespace mirovan
