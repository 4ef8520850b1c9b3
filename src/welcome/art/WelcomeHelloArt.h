#pragma once

#include <QPointF>

#include "welcome/art/ConcentricRings.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/MovingParts.h"

class QPainter;

namespace mirovan {

struct WelcomeTheme;

// The hello page's picture: the drawn icon floating over a breathing glow and its own
// floor shadow, rings rippling out of its dot. Everything follows from `t`, the art
// clock's seconds; positions are points of a 744-point-wide area.
struct WelcomeHelloArt {
    // The icon's dot, where the rings start.
    static QPointF dotCentre();
    static void paint(QPainter& painter, const WelcomeTheme& theme, double t);
    // The layers behind the icon, the glow and the floor shadow, and the icon over them:
    // `paint` draws both.
    static void paintBackdrop(QPainter& painter, double t);
    static void paintIcon(QPainter& painter, const WelcomeTheme& theme, double t);
    // The icon's rings at `t`, worked out for `painter`, and the icon without them over
    // rings already laid: `paintIcon` is both.
    static RingPixels rings(QPainter& painter, double t);
    static void paintIconOverRings(QPainter& painter, const WelcomeTheme& theme, double t);
    // The device pixels the icon of `t`, drawn by `painter`, hides whatever lies under
    // them: those inside its opaque rounded square.
    static RoundedPixels iconCover(const QPainter& painter, double t);
    // What moves at `t`: the backdrop's parts first.
    static MovingParts parts(double t);
    static MovingParts backdropParts(double t);
};

}  // namespace mirovan
