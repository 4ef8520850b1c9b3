#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

#include "welcome/WelcomePage.h"

namespace mirovan {

// The welcome window's colours, a light and a dark set, chosen by the appearance.
struct WelcomeTheme {
    QColor window;
    QColor hair;
    QColor text;
    QColor secondary;
    QColor glass;
    QColor glassEdge;
    QColor key;
    QColor keyEdge;
    QColor blue;
    QColor dotOff;
    bool dark = false;

    static const WelcomeTheme& light();
    static const WelcomeTheme& darkTheme();
    // The same in both appearances: the pressed key cap and the icon.
    static QColor accent() { return QColor(242, 107, 74); }
    // The set for a window whose palette is dark or light.
    static const WelcomeTheme& forDarkness(bool isDark) { return isDark ? darkTheme() : light(); }

    // The page card's background for `page`, over `area`.
    QBrush stage(WelcomePage page, const QRectF& area) const;
};

}  // namespace mirovan
