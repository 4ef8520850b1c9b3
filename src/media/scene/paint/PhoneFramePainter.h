#pragma once

#include <QColor>
#include <QPainter>

#include "media/scene/paint/ResolvedFrame.h"

namespace mirovan {

// The drawn bezel's measures for a screen of a given size, in points.
struct BezelGeometry {
    double screenRadius = 0;
    double bezel = 0;
    double rim = 0;
    double innerRadius = 0;
    double outerRadius = 0;

    static BezelGeometry of(const GenericFrameStyle& style, const std::optional<IPhoneDisplay>& iphone,
                            double screenWidth, double screenHeight);
};

// Draws the framed phone of `frame` (without its shadow) around the screen rectangle
// `screen` (points, the painter's coordinates), the screen filled with `screenColour`:
// a generic or iPhone bezel with its camera mark, or a skin's picture.
void paintPhoneFrame(QPainter& painter, const ResolvedFrame& frame, const QRectF& screen, bool showsCamera,
                     const QColor& screenColour);

}  // namespace mirovan
