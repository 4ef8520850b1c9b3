/*
 * Asks the X server, over Qt's own connection, who owns a per-screen selection; each missing piece
 * on the way answers false.
 */
#include "ui/X11ScreenSelection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace mirovan {

bool isX11ScreenSelectionOwned(const std::string& prefix) {
    auto* x11 = qApp && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    int screen = 0;
    // ":1.2" means screen 2 and ":1" screen 0. A dot counts only after the colon, as a host name
    // in front may contain dots.
    if (const char* display = std::getenv("DISPLAY"))
        if (const char* dot = std::strrchr(display, '.'); dot && std::strchr(display, ':') < dot)
            screen = std::atoi(dot + 1);
    const std::string name = prefix + std::to_string(screen);
    // The 1 asks for existing atoms only, so the query creates none; a name never interned has no
    // owner. Replies are malloc'd, hence free().
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace mirovan
