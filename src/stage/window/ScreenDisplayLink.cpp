/*
 * Gives TimedDisplayLink a callback that looks up the primary screen's refresh rate when called,
 * or 0 without a screen.
 */
#include "stage/window/ScreenDisplayLink.h"

#include <QGuiApplication>
#include <QScreen>

namespace mirovan {

DisplayLinkFactory screenDisplayLinkFactory(MainExecutor& executor) {
    return TimedDisplayLink::factory(executor, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->refreshRate() : 0.0;
    });
}

}  // namespace mirovan
