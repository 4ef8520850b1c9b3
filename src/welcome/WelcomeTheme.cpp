/*
 * Holds the colours as two fixed sets and builds the page card's background brush from gradients
 * placed over the area given. A set is made on its first use and handed out by reference for the
 * rest of the run, and its `dark` flag decides which of two gradients `stage` takes for a page.
 */
#include "welcome/WelcomeTheme.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace mirovan {
namespace {

QColor rgba(int r, int g, int b, double opacity = 1) {
    QColor color(r, g, b);
    color.setAlphaF(opacity);
    return color;
}

struct Stop {
    double at;
    QColor colour;
};

// The centre is a fraction of `area`, while the radius is in the painter's own units and does not
// grow with it: {0.5, 0.42} over 700 by 300 at the origin puts the centre at (350, 126). Beyond
// the radius the last stop's colour goes on.
QBrush radial(const QRectF& area, QPointF unitCentre, double radius, std::initializer_list<Stop> stops) {
    QRadialGradient gradient(area.left() + unitCentre.x() * area.width(), area.top() + unitCentre.y() * area.height(),
                             radius);
    for (const Stop& stop : stops)
        gradient.setColorAt(stop.at, stop.colour);
    return gradient;
}

// Both points are in the painter's coordinates, so callers take them from the area's corners.
QBrush linear(QPointF from, QPointF to, std::initializer_list<Stop> stops) {
    QLinearGradient gradient(from, to);
    for (const Stop& stop : stops)
        gradient.setColorAt(stop.at, stop.colour);
    return gradient;
}

}  // namespace

// The values fill the fields in the order of their declaration, ending with `dark`; a field added
// or moved in the struct must be matched in both sets, or colours would land in the wrong fields.
const WelcomeTheme& WelcomeTheme::light() {
    static const WelcomeTheme theme{rgba(250, 249, 247, 0.88), rgba(0, 0, 0, 0.10),     rgba(29, 29, 31),
                                    rgba(110, 110, 115),       rgba(255, 255, 255, 0.58), rgba(255, 255, 255, 0.85),
                                    rgba(255, 255, 255),       rgba(0, 0, 0, 0.18),     rgba(0, 122, 255),
                                    rgba(0, 0, 0, 0.16),       false};
    return theme;
}

const WelcomeTheme& WelcomeTheme::darkTheme() {
    static const WelcomeTheme theme{rgba(32, 32, 35, 0.86),    rgba(255, 255, 255, 0.12), rgba(245, 245, 247),
                                    rgba(161, 161, 166),       rgba(52, 52, 56, 0.58),    rgba(255, 255, 255, 0.14),
                                    rgba(58, 58, 62),          rgba(0, 0, 0, 0.50),       rgba(10, 132, 255),
                                    rgba(255, 255, 255, 0.22), true};
    return theme;
}

QBrush WelcomeTheme::stage(WelcomePage page, const QRectF& area) const {
    switch (page) {
        case WelcomePage::hello:
            return dark ? radial(area, {0.5, 0.42}, 330, {{0, rgba(58, 31, 24)}, {0.55, rgba(28, 26, 29)}, {1, rgba(18, 19, 22)}})
                        : radial(area, {0.5, 0.42}, 330, {{0, rgba(251, 228, 217)}, {0.6, rgba(244, 242, 236)}, {1, rgba(237, 233, 225)}});
        case WelcomePage::present:
            return dark ? linear(area.topLeft(), area.bottomRight(), {{0, rgba(59, 53, 49)}, {0.55, rgba(38, 42, 53)}, {1, rgba(22, 25, 34)}})
                        : linear(area.topLeft(), area.bottomRight(), {{0, rgba(236, 231, 224)}, {0.55, rgba(207, 210, 218)}, {1, rgba(170, 179, 196)}});
        case WelcomePage::keys:
            return dark ? radial(area, {0.3, 0.5}, 360, {{0, rgba(53, 32, 26)}, {0.6, rgba(27, 26, 29)}, {1, rgba(19, 20, 22)}})
                        : radial(area, {0.3, 0.5}, 360, {{0, rgba(251, 228, 217)}, {0.65, rgba(241, 238, 232)}, {1, rgba(231, 227, 219)}});
        case WelcomePage::record:
            return dark ? linear(area.topLeft(), area.bottomLeft(), {{0, rgba(28, 28, 30)}, {1, rgba(24, 24, 26)}})
                        : linear(area.topLeft(), area.bottomLeft(), {{0, rgba(239, 238, 236)}, {1, rgba(230, 229, 226)}});
        case WelcomePage::connect:
            return dark ? radial(area, {0.5, 0.35}, 380, {{0, rgba(47, 47, 52)}, {0.6, rgba(28, 28, 31)}, {1, rgba(20, 20, 22)}})
                        : radial(area, {0.5, 0.35}, 380, {{0, rgba(255, 255, 255)}, {0.6, rgba(236, 238, 242)}, {1, rgba(223, 226, 232)}});
    }
    // Reached for a value outside the listed pages; the empty brush paints nothing.
    return {};
}

}  // namespace mirovan
