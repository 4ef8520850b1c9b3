#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/viewer/DeviceViewerCore.h"
#include "model/phone/AndroidDevice.h"
#include "model/phone/DeviceAppearance.h"
#include "model/phone/DisplayCutout.h"

namespace mirovan {

class ConnectionUpkeep;
class DeviceWaiting;
class LastDeviceStore;
class PhoneDemoPreparation;
class PhoneFingers;
class ScrcpyServerChoice;

// One attempt to put an Android phone on the stage: lists the devices, picks one (the
// remembered one among several), prepares it for the demo, starts its session and reads
// what the stage shows of it. A missing phone makes the viewer wait for one; any other
// failure shows its sentence, no sooner than a moment after the attempt began.
class AndroidConnector {
public:
    struct View {
        DeviceViewerCore& core;
        // The adb server every adb command goes to; blocks, throws ADBClientError.
        std::function<ADBClient()> resolveADB;
        // Where attached USB devices are listed.
        std::filesystem::path usbDevices;
        PhoneDemoPreparation& demo;
        LastDeviceStore& lastDevice;
        ConnectionUpkeep& upkeep;
        DeviceWaiting& waiting;
        // Follows the phone's own fingers once it streams.
        PhoneFingers& fingers;
        // Hears what each attempt learnt of the server file.
        ScrcpyServerChoice& serverFile;
        Published<std::vector<AndroidDevice>>& devices;
        Published<std::optional<AndroidBrand>>& pluggedBrand;
        Published<std::optional<std::string>>& deviceModel;
        Published<std::optional<DisplayCutout>>& displayCutout;
        Published<std::optional<std::string>>& connectedSerial;
        Published<std::optional<DeviceAppearance>>& androidAppearance;
    };

    explicit AndroidConnector(View view) : m_view(std::move(view)) {}

    // Whether an attempt is under way.
    bool isRunning() const { return m_task.has_value(); }
    void start();
    void cancel() { DeviceViewerCore::cancel(m_task); }
    // The attempt is over for the viewer; what is left of it runs apart.
    void release() { m_view.core.forget(m_task); }

private:
    static Task<void> run(AliveRef<AndroidConnector> self);

    View m_view;
    std::optional<TaskHandle> m_task;
};

}  // namespace mirovan
