#pragma once

#include <QRectF>

#include "welcome/art/MovingParts.h"

class QPainter;

namespace mirovan {

struct WelcomeTheme;

// The record page's picture: one take as three export previews (16:9 zoomed on the
// phone, 9:16, 1:1 with a camera bubble) over a strip of the editor's timeline whose
// playhead sweeps across. The 16:9 phone zooms every 6 s, its tap ring pulses every
// 1.6 s, the playhead crosses in 7 s.
struct WelcomeRecordArt {
    static constexpr QRectF kPanel{18, 192, 708, 104};

    // The playhead's leading edge, from the panel's leading edge, at `t`.
    static double playheadX(double t);
    static void paint(QPainter& painter, const WelcomeTheme& theme, double t);
    // What moves at `t`.
    static MovingParts parts(double t);
};

}  // namespace mirovan
