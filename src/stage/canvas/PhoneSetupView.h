#pragma once

#include <QWidget>

namespace mirovan {

class DeviceViewerModel;

// Stand-in for the phone-setup window's content until the stage canvas is built.
class PhoneSetupView : public QWidget {
public:
    explicit PhoneSetupView(DeviceViewerModel& device, QWidget* parent = nullptr)
        : QWidget(parent), device(device) {}
    DeviceViewerModel& device;
};

}  // namespace mirovan
