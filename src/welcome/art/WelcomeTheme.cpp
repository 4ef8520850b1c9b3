/*
 * Supplies the light and dark colour sets and builds gradient brushes for the page backgrounds and
 * miniatures. Each set is a single constant object made on first use, so references to it stay
 * valid while the program runs. The miniature backdrop takes its colours from the set, while the
 * page backgrounds carry their own and consult only the set's dark flag. Gradients are fixed to
 * the coordinates of the area given, so a moved or resized area needs a new brush.
 */
#include "welcome/art/WelcomeTheme.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace mirovan {
namespace {

struct Stop {
    double at;
    QColor colour;
};

// The centre is a fraction of the area but the radius is in plain drawing units: in a 700 by 400
// area at the origin, {0.3, 0.5} becomes (210, 200), and the radius stays the same at any size.
// Past the radius the last stop's colour continues.
QBrush radial(const QRectF& area, QPointF unitCentre, double radius, std::initializer_list<Stop> stops) {
    QRadialGradient gradient(area.left() + unitCentre.x() * area.width(), area.top() + unitCentre.y() * area.height(),
                             radius);
    for (const Stop& stop : stops)
        gradient.setColorAt(stop.at, stop.colour);
    return gradient;
}

QBrush linear(QPointF from, QPointF to, std::initializer_list<Stop> stops) {
    QLinearGradient gradient(from, to);
    for (const Stop& stop : stops)
        gradient.setColorAt(stop.at, stop.colour);
    return gradient;
}

}  // namespace

QColor srgb(int r, int g, int b, double opacity) {
    QColor color(r, g, b);
    color.setAlphaF(opacity);
    return color;
}

// Designated initialisers have to follow the order of the struct's fields. A colour left out would
// be an invalid QColor, so a new field needs a value both here and in darkTheme().
const WelcomeTheme& WelcomeTheme::light() {
    static const WelcomeTheme theme{
        .window = srgb(250, 249, 247, 0.88),
        .hair = srgb(0, 0, 0, 0.10),
        .highlight = srgb(255, 255, 255, 0.90),
        .text = srgb(29, 29, 31),
        .secondary = srgb(110, 110, 115),
        .glass = srgb(255, 255, 255, 0.58),
        .glassEdge = srgb(255, 255, 255, 0.85),
        .segmentOn = srgb(255, 255, 255, 0.95),
        .key = srgb(255, 255, 255),
        .keyEdge = srgb(0, 0, 0, 0.18),
        .faintWindow = srgb(255, 255, 255, 0.50),
        .faintBar = srgb(0, 0, 0, 0.10),
        .mini = {srgb(246, 211, 192), srgb(231, 164, 196), srgb(169, 154, 240)},
        .tick = srgb(0, 0, 0, 0.18),
        .zoomSegment = srgb(227, 217, 251),
        .zoomEdge = srgb(185, 165, 242),
        .zoomText = srgb(63, 43, 140),
        .blue = srgb(0, 122, 255),
        .cable = srgb(226, 226, 230),
        .plug = srgb(207, 207, 212),
        .iconEdge = srgb(0, 0, 0, 0.08),
        .dotOff = srgb(0, 0, 0, 0.16),
        .dark = false,
    };
    return theme;
}

// Hairlines and ticks turn from translucent black to translucent white so they still show on dark
// ground; the key edge stays black but goes from 0.18 to 0.50 opacity.
const WelcomeTheme& WelcomeTheme::darkTheme() {
    static const WelcomeTheme theme{
        .window = srgb(32, 32, 35, 0.86),
        .hair = srgb(255, 255, 255, 0.12),
        .highlight = srgb(255, 255, 255, 0.10),
        .text = srgb(245, 245, 247),
        .secondary = srgb(161, 161, 166),
        .glass = srgb(52, 52, 56, 0.58),
        .glassEdge = srgb(255, 255, 255, 0.14),
        .segmentOn = srgb(255, 255, 255, 0.16),
        .key = srgb(58, 58, 62),
        .keyEdge = srgb(0, 0, 0, 0.50),
        .faintWindow = srgb(255, 255, 255, 0.07),
        .faintBar = srgb(255, 255, 255, 0.12),
        .mini = {srgb(74, 42, 42), srgb(58, 35, 64), srgb(30, 28, 58)},
        .tick = srgb(255, 255, 255, 0.22),
        .zoomSegment = srgb(140, 110, 240, 0.30),
        .zoomEdge = srgb(170, 145, 255, 0.60),
        .zoomText = srgb(226, 217, 255),
        .blue = srgb(10, 132, 255),
        .cable = srgb(58, 58, 62),
        .plug = srgb(85, 85, 90),
        .iconEdge = srgb(255, 255, 255, 0.16),
        .dotOff = srgb(255, 255, 255, 0.22),
        .dark = true,
    };
    return theme;
}

// Colour bands run across the diagonal, so the other two corners match only in a square: at 160 by
// 90 the top-right corner lies about 0.76 along, past the middle colour.
QBrush WelcomeTheme::miniBackdrop(const QRectF& area) const {
    return linear(area.topLeft(), area.bottomRight(), {{0, mini[0]}, {0.5, mini[1]}, {1, mini[2]}});
}

QBrush WelcomeTheme::stage(WelcomePage page, const QRectF& area) const {
    switch (page) {
        case WelcomePage::hello:
            return dark ? radial(area, {0.5, 0.42}, 330, {{0, srgb(58, 31, 24)}, {0.55, srgb(28, 26, 29)}, {1, srgb(18, 19, 22)}})
                        : radial(area, {0.5, 0.42}, 330, {{0, srgb(251, 228, 217)}, {0.6, srgb(244, 242, 236)}, {1, srgb(237, 233, 225)}});
        case WelcomePage::present:
            return dark ? linear(area.topLeft(), area.bottomRight(), {{0, srgb(59, 53, 49)}, {0.55, srgb(38, 42, 53)}, {1, srgb(22, 25, 34)}})
                        : linear(area.topLeft(), area.bottomRight(), {{0, srgb(236, 231, 224)}, {0.55, srgb(207, 210, 218)}, {1, srgb(170, 179, 196)}});
        case WelcomePage::keys:
            return dark ? radial(area, {0.3, 0.5}, 360, {{0, srgb(53, 32, 26)}, {0.6, srgb(27, 26, 29)}, {1, srgb(19, 20, 22)}})
                        : radial(area, {0.3, 0.5}, 360, {{0, srgb(251, 228, 217)}, {0.65, srgb(241, 238, 232)}, {1, srgb(231, 227, 219)}});
        case WelcomePage::record:
            return dark ? linear(area.topLeft(), area.bottomLeft(), {{0, srgb(28, 28, 30)}, {1, srgb(24, 24, 26)}})
                        : linear(area.topLeft(), area.bottomLeft(), {{0, srgb(239, 238, 236)}, {1, srgb(230, 229, 226)}});
        case WelcomePage::connect:
            return dark ? radial(area, {0.5, 0.35}, 380, {{0, srgb(47, 47, 52)}, {0.6, srgb(28, 28, 31)}, {1, srgb(20, 20, 22)}})
                        : radial(area, {0.5, 0.35}, 380, {{0, srgb(255, 255, 255)}, {0.6, srgb(236, 238, 242)}, {1, srgb(223, 226, 232)}});
    }
    // Reached only for a value without a case above; the default brush has no style and fills
    // nothing.
    return {};
}

}  // namespace mirovan
