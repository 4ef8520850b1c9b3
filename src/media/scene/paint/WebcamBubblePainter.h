#pragma once

#include <QImage>
#include <QPainter>

#include "model/project/webcam/WebcamBubble.h"
#include "model/project/webcam/WebcamKeyframe.h"

namespace mirovan {

// How dark the bubble's two soft shadows are at full strength: a recording's and an
// export's picture use these, the live bubbles on screen their chrome's own
// (WebcamSoftShadow).
struct WebcamShadows {
    double wide = 0.24;
    double tight = 0.16;

    friend bool operator==(const WebcamShadows&, const WebcamShadows&) = default;
};

// Draws the webcam picture in its bubble over an output of `output` pixels: filled into
// the pose's rectangle, cut to the bubble's shape, with the style's border and shadows,
// faded by the pose's opacity. `time` animates the `bubble` shape. The shadows, border
// and cut-out of the last bubbles drawn on the calling thread are kept for the next call.
void paintWebcamBubble(QPainter& painter, const QImage& webcam, const WebcamPose& pose, const WebcamBubble& style,
                       QSize output, double time, WebcamShadows shadows = {});
// The same bubble filled with a flat `colour` in place of a picture (a camera's stand-in
// until its first picture), as a picture of that colour alone would fill it, without a
// picture to scale and cut on every paint.
void paintWebcamBubble(QPainter& painter, const QColor& colour, const WebcamPose& pose, const WebcamBubble& style,
                       QSize output, double time, WebcamShadows shadows = {});
// Fills the bubble's outline alone, as `paintWebcamBubble` cuts the picture to it: what
// the bubble covers, for hit tests and window shapes, without the picture's layers.
void fillWebcamBubbleShape(QPainter& painter, const WebcamPose& pose, const WebcamBubble& style, QSize output,
                           double time, const QColor& colour);

}  // namespace mirovan
