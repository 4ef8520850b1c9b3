#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QSocketNotifier;
struct xcb_connection_t;

namespace mirovan {

// Tells when the desktop shows another workspace: the window manager's
// _NET_CURRENT_DESKTOP on the root window, watched through an X connection of its own.
// Some desktops keep a wallpaper per workspace. Outside an X11 session it reports
// nothing. Main thread only.
class WorkspaceSwitchWatch : public QObject {
public:
    explicit WorkspaceSwitchWatch(std::function<void()> switched);
    ~WorkspaceSwitchWatch() override;
    WorkspaceSwitchWatch(const WorkspaceSwitchWatch&) = delete;
    WorkspaceSwitchWatch& operator=(const WorkspaceSwitchWatch&) = delete;

    bool isWatching() const { return m_connection != nullptr; }

private:
    void readEvents();

    std::function<void()> m_switched;
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_currentDesktop = 0;  // the atom
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace mirovan
