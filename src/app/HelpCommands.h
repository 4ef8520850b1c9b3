#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Signal.h"

class QAction;
class QMenu;
class QWidget;

namespace mirovan {

class DeviceViewerModel;
class UpdaterService;

// The Help menu: the welcome guide and the phone setup, a bug report and feedback as a
// prepared mail in the user's mail program, the web pages, then what the application
// menu holds elsewhere: "Check for Updates…" (enabled only while the updater can check)
// and the About panel with the credits. Nothing is sent by the program itself.
class HelpCommands : public QObject {
public:
    struct Services {
        std::string version;
        DeviceViewerModel& device;
        UpdaterService& updater;
        // Hands an address to the desktop (xdg-open in the program).
        std::function<void(const std::string& address)> open;
        // Opens a window by its scene's identifier ("welcome", "phone-setup").
        std::function<void(std::string_view scene)> openWindow;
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
