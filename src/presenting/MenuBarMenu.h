#pragma once

#include <QMenu>

#include <functional>

#include "platform/core/Signal.h"

namespace mirovan {

class DeviceViewerModel;
class StageModel;

// The menu of the program's tray item: the phone's connection state, Retry Connection
// after a failure, the ways to present, Record / Stop Recording, Pause / Resume, the
// projects window and Quit. Rebuilt from the current state each time it opens and
// whenever the device's state changes.
class MenuBarMenu : public QMenu {
public:
    struct Actions {
        std::function<void()> openProjects;
        std::function<void()> quit;
    };

    MenuBarMenu(StageModel& presentation, DeviceViewerModel& device, Actions actions,
                QWidget* parent = nullptr);

    // The state line: what the phone is doing, in a few words.
    static QString stateLine(const DeviceViewerModel& device);

private:
    void rebuild();

    StageModel& m_presentation;
    DeviceViewerModel& m_device;
    Actions m_actions;
    Connection m_stateWatch;
};

}  // namespace mirovan
