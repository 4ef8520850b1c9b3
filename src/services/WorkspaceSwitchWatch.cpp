/*
 * Reports workspace switches by listening for changes of one root window property. The constructor
 * connects, finds the root window and the atom, and selects property events; a socket notifier
 * then calls readEvents whenever the connection has data. If any step of the setup fails,
 * m_connection stays null and no notifier exists.
 */
#include "services/WorkspaceSwitchWatch.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kWorkspaceSwitchWatchLog("WorkspaceSwitchWatch");

}  // namespace

WorkspaceSwitchWatch::WorkspaceSwitchWatch(std::function<void()> switched) : m_switched(std::move(switched)) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, and that object must be released
    // too.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        kWorkspaceSwitchWatchLog.warning("cannot reach the X server; a workspace switch keeps the wallpaper");
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Roots are listed in screen order; rem reaches 0 if the list is shorter than the number asks
    // for.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    constexpr const char* kName = "_NET_CURRENT_DESKTOP";
    // The 0 has the server create the atom if it does not exist yet, so a window manager that
    // starts later is noticed.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(kName)), kName), nullptr);
    if (!screens.rem || !atom) {
        std::free(atom);
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = screens.data->root;
    m_currentDesktop = atom->atom;
    std::free(atom);
    // The event mask is this connection's own, so Qt's choice on the root stays as it was.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

WorkspaceSwitchWatch::~WorkspaceSwitchWatch() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

void WorkspaceSwitchWatch::readEvents() {
    bool switched = false;
    // The queue must be drained: events xcb has already read from the socket would not wake the
    // notifier again.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            switched |= change->window == m_root && change->atom == m_currentDesktop;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        kWorkspaceSwitchWatchLog.warning("lost the X server; a workspace switch keeps the wallpaper");
        // A closed socket stays readable and would keep waking the notifier.
        m_notifier->setEnabled(false);
    }
    // A burst of switches reads the wallpaper once.
    if (switched && m_switched)
        m_switched();
}

}  // namespace mirovan
