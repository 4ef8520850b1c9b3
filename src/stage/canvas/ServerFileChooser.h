#pragma once

class QWidget;

namespace mirovan {

class DeviceViewerModel;

// "Choose Server File…": asks for the scrcpy server file in a sheet over `parent` and
// hands the choice to the device viewer, which checks it, keeps a copy and connects with
// it (or says why the file is no server).
inline constexpr const char* kChooseServerFileTitle = "Choose Server File\u2026";
void chooseScrcpyServerFile(QWidget* parent, DeviceViewerModel& device);

}  // namespace mirovan
