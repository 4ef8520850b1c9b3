#pragma once

#include <QMenu>

namespace mirovan {

class AppModel;
class DeviceViewerModel;

// Stand-in for the menu-bar item's menu until presenting is built: no entries yet.
class MenuBarMenu : public QMenu {
public:
    MenuBarMenu(AppModel& model, DeviceViewerModel& device, QWidget* parent = nullptr)
        : QMenu(parent), model(model), device(device) {}
    AppModel& model;
    DeviceViewerModel& device;
};

}  // namespace mirovan
