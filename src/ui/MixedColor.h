#pragma once

#include <QColor>

namespace mirovan {

// A colour mixed `fraction` of the way from `from` to `to`, channel by channel, alpha
// included.
inline QColor mixedColor(const QColor& from, const QColor& to, double fraction) {
    auto mix = [fraction](double a, double b) { return float(a + (b - a) * fraction); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

}  // namespace mirovan
