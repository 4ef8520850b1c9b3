#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace mirovan {

struct WelcomeTheme;

// One keyboard key of the welcome art. A raised key stands on a 1.5-point side in the
// theme's key-edge colour; pressed, it sinks onto its side and takes an accent border.
struct WelcomeKeyCap {
    static constexpr double kMinimumSide = 28;
    static constexpr double kTravel = 1.5;
    // The spring of a press: response and damping fraction.
    static constexpr double kResponse = 0.12;
    static constexpr double kDamping = 0.85;

    // At least 28 × 28; a label of more than one character gets 6 points each side.
    static QSizeF size(const QString& label);
    // `depth` runs from 0 (raised) to 1 (down) as the press animates; `isPressed` picks
    // the border. The label is drawn in `foreground`.
    static void paint(QPainter& painter, QPointF topLeft, const QString& label, bool isPressed, double depth,
                      const WelcomeTheme& theme, const QColor& foreground);
};

}  // namespace mirovan
