#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include "media/scene/paint/WebcamBubblePainter.h"
#include "model/project/webcam/WebcamBubble.h"

namespace mirovan {

// The two stacked drop shadows under a live bubble on screen (the stage, the floating
// camera), scaled by the bubble's shorter side in points. Switched off, both keep their
// place with no opacity. A recording's bubble casts them in the same places, only darker.
struct WebcamSoftShadow {
    bool isOn = false;
    double side = 0;

    struct Drop {
        double opacity = 0;
        double blurRadius = 0;
        double offsetY = 0;
    };
    // The tight shadow right under the bubble and the wide one around it.
    Drop first() const;
    Drop second() const;
    // As the bubble painter takes them.
    WebcamShadows strengths() const;

    static constexpr double firstOpacity = 0.14;
    static constexpr double secondOpacity = 0.22;
};

// What a live bubble on screen wears around the camera picture: the picture cut to the
// bubble's outline, the white border and the soft shadow the look asks for. `side` is
// the shorter side of the bubble's frame in points.
struct WebcamChrome {
    WebcamBubble bubble;
    double side = 0;

    WebcamSoftShadow shadow() const { return {bubble.hasShadow, side}; }

    // `content` in the pose's rectangle of an `output` of that many points, chromed.
    void paint(QPainter& painter, const QImage& content, const WebcamPose& pose, QSize output, double time) const;
    void paint(QPainter& painter, const QColor& content, const WebcamPose& pose, QSize output, double time) const;
};

}  // namespace mirovan
