#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

#include <array>

#include "welcome/art/WelcomePage.h"

namespace mirovan {

// The welcome window's colours, a light and a dark set, chosen by the appearance.
struct WelcomeTheme {
    QColor window;
    QColor hair;
    QColor highlight;
    QColor text;
    QColor secondary;
    QColor glass;
    QColor glassEdge;
    QColor segmentOn;
    QColor key;
    QColor keyEdge;
    QColor faintWindow;
    QColor faintBar;
    // The backdrop gradient of the miniature stages, in order.
    std::array<QColor, 3> mini;
    QColor tick;
    QColor zoomSegment;
    QColor zoomEdge;
    QColor zoomText;
    QColor blue;
    QColor cable;
    QColor plug;
    QColor iconEdge;
    QColor dotOff;
    bool dark = false;

    static const WelcomeTheme& light();
    static const WelcomeTheme& darkTheme();
    // The same in both appearances: the pressed key cap, the icon and the hello glow.
    static QColor accent() { return QColor(242, 107, 74); }
    // The set for a window whose palette is dark or light.
    static const WelcomeTheme& forDarkness(bool isDark) { return isDark ? darkTheme() : light(); }

    // The page card's background for `page`, over `area`.
    QBrush stage(WelcomePage page, const QRectF& area) const;
    // The miniatures' backdrop from the top-left to the bottom-right corner of `area`.
    QBrush miniBackdrop(const QRectF& area) const;
};

// An sRGB colour from 0…255 components.
QColor srgb(int r, int g, int b, double opacity = 1);

}  // namespace mirovan
