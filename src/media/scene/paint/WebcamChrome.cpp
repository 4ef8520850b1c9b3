/*
 * Derives the two soft shadows from the bubble's side and passes their strengths to
 * paintWebcamBubble(), for a picture or a flat colour alike.
 */
#include "media/scene/paint/WebcamChrome.h"

#include <algorithm>

namespace mirovan {

// The floors keep a small bubble's shadow visible: at side 50 the blur would be 0.6 and the offset
// 0.3, so 1 and 0.5 are used.
WebcamSoftShadow::Drop WebcamSoftShadow::first() const {
    return {isOn ? firstOpacity : 0.0, std::max(1.0, 0.012 * side), std::max(0.5, 0.006 * side)};
}

WebcamSoftShadow::Drop WebcamSoftShadow::second() const {
    return {isOn ? secondOpacity : 0.0, 0.09 * side, 0.05 * side};
}

// The order turns round here, as WebcamShadows takes the wide shadow, second(), before the tight
// one. The switch isOn plays no part; the painter goes by the style's hasShadow.
WebcamShadows WebcamSoftShadow::strengths() const { return {secondOpacity, firstOpacity}; }

void WebcamChrome::paint(QPainter& painter, const QImage& content, const WebcamPose& pose, QSize output,
                         double time) const {
    paintWebcamBubble(painter, content, pose, bubble, output, time, shadow().strengths());
}

void WebcamChrome::paint(QPainter& painter, const QColor& content, const WebcamPose& pose, QSize output,
                         double time) const {
    paintWebcamBubble(painter, content, pose, bubble, output, time, shadow().strengths());
}

}  // namespace mirovan
