#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "device/apple/AppleDevicePlatform.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/FakeApplePlatforms.h"

namespace mirovan::test {

// Every Apple facility of a desktop as a fake, as the device viewer takes them: an empty
// simulator set with its developer tools in `folder`, a simulator screen and HID service,
// iPhone Mirroring that runs, a cable capture and simctl.
struct FakeAppleDesktop {
    FakeAppleDesktop(const Clock& clock, std::filesystem::path folder)
        : folder(std::move(folder)), hid(std::make_shared<FakeHIDService>(clock)) {
        std::ofstream(this->folder / "Info.plist")
            << "<plist><dict><key>CFBundleVersion</key><string>1200</string></dict></plist>";
        std::filesystem::create_directories(this->folder / "tmp");
        frameworks->set = std::make_shared<FakeDeviceSet>();
        frameworks->set->list.emplace();
    }

    std::shared_ptr<AppleDevicePlatform> platform() const {
        auto platform = std::make_shared<AppleDevicePlatform>();
        platform->frameworks = frameworks;
        platform->screens = screens;
        platform->hid = hid;
        platform->mirroring = mirroring;
        platform->cabled = cabled;
        platform->simctl = simctl;
        platform->temporaryFolder = folder / "tmp";
        platform->simulatorDevicesFolder = folder / "Devices";
        platform->simulatorTools = {folder / "no-xcode-select", folder / "Info.plist", folder / "Developer"};
        return platform;
    }

    std::filesystem::path folder;
    std::shared_ptr<FakeFrameworks> frameworks = std::make_shared<FakeFrameworks>();
    std::shared_ptr<FakeScreenFramework> screens = std::make_shared<FakeScreenFramework>();
    std::shared_ptr<FakeHIDService> hid;
    std::shared_ptr<FakeMirroringPlatform> mirroring = std::make_shared<FakeMirroringPlatform>();
    std::shared_ptr<FakeCabledPlatform> cabled = std::make_shared<FakeCabledPlatform>();
    std::shared_ptr<FakeSimctl> simctl = std::make_shared<FakeSimctl>();
};

}  // namespace mirovan::test
