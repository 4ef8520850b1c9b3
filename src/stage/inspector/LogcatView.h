#pragma once

#include <QWidget>

namespace mirovan {

class DeviceViewerModel;
class LogcatModel;

// Stand-in for the log window's content until the log viewer is built.
class LogcatView : public QWidget {
public:
    LogcatView(LogcatModel& logcat, DeviceViewerModel& device, QWidget* parent = nullptr)
        : QWidget(parent), logcat(logcat), device(device) {}
    LogcatModel& logcat;
    DeviceViewerModel& device;
};

}  // namespace mirovan
