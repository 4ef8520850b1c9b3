#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "platform/core/Signal.h"

class QAction;
class QMenu;
class QWidget;

namespace mirovan {

class DeviceViewerModel;
class UpdaterService;

// The Help menu: the web pages, a bug report and feedback as a prepared mail in the
// user's mail program, the About panel with the credits, and "Check for Updates…"
// (enabled only while the updater can check). Nothing is sent by the program itself.
class HelpCommands : public QObject {
public:
    struct Services {
        std::string version;
        DeviceViewerModel& device;
        UpdaterService& updater;
        // Hands an address to the desktop (xdg-open in the program).
        std::function<void(const std::string& address)> open;
    };

    HelpCommands(Services services, QObject* parent = nullptr);

    // A new "Help" menu over these commands.
    QMenu* makeMenu(QWidget* parent);

    void reportBug();
    void sendFeedback();
    void showAbout(QWidget* parent);

    QAction* checkForUpdates() const { return m_checkForUpdates; }

private:
    Services m_services;
    QAction* m_checkForUpdates;
    Connection m_availableWatch;
    Connection m_canCheckWatch;
};

}  // namespace mirovan
