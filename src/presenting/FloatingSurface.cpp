/*
 * Decides how a floating window hides what lies outside its content, and applies that choice to
 * the window and its region. On X11 without a compositing manager the choice is a cut outline; on
 * other platforms, or with a compositor, it is translucency. The same value has to reach
 * prepareFloatingWindow before the first show and setFloatingRegion after it.
 */
#include "presenting/FloatingSurface.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <vector>

#include "ui/X11ScreenSelection.h"

namespace mirovan {

namespace {

bool isX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

xcb_connection_t* qtConnection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

FloatingSurface floatingSurfaceFor(bool isX11, bool hasCompositor) {
    return isX11 && !hasCompositor ? FloatingSurface::shaped : FloatingSurface::translucent;
}

bool hasCompositingManager() { return isX11ScreenSelectionOwned("_NET_WM_CM_S"); }

FloatingSurface currentFloatingSurface() { return floatingSurfaceFor(isX11(), hasCompositingManager()); }

void prepareFloatingWindow(QWidget& window, FloatingSurface surface) {
    window.setWindowFlag(Qt::FramelessWindowHint);
    if (surface == FloatingSurface::translucent) {
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.setAttribute(Qt::WA_NoSystemBackground);
    }
}

void setFloatingRegion(QWidget& window, FloatingSurface surface, const QRegion& region) {
    if (surface == FloatingSurface::shaped) {
        window.setMask(region);
        return;
    }
    // Off X11 there is no connection and the region is dropped. The created test comes before
    // winId(), which would otherwise force a native window into being.
    xcb_connection_t* connection = isX11() ? qtConnection() : nullptr;
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return;
    // Device pixels, as the X server counts them.
    const double scale = window.devicePixelRatioF();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& part : region) {
        // Starts are cut to whole pixels and lengths rounded up: at scale 1.5 a part at 3 with
        // length 5 starts at 4 and is 8 long.
        const QRect pixels(QPoint(int(part.x() * scale), int(part.y() * scale)),
                           QSize(int(std::ceil(part.width() * scale)), int(std::ceil(part.height() * scale))));
        rectangles.push_back(
            {int16_t(pixels.x()), int16_t(pixels.y()), uint16_t(pixels.width()), uint16_t(pixels.height())});
    }
    // SET replaces the former input shape, so an empty region leaves the window without pointer
    // input. The drawn shape is untouched.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rectangles.size()), rectangles.data());
    xcb_flush(connection);
}

}  // namespace mirovan
