#pragma once

#include <QMenu>

namespace mirovan {

class DeviceViewerModel;
class PresentationController;

// Stand-in for the menu-bar item's menu until presenting is built: no entries yet.
class MenuBarMenu : public QMenu {
public:
    MenuBarMenu(PresentationController& presentation, DeviceViewerModel& device, QWidget* parent = nullptr)
        : QMenu(parent), presentation(presentation), device(device) {}
    PresentationController& presentation;
    DeviceViewerModel& device;
};

}  // namespace mirovan
