/*
 * Builds the timeline's fixed colours afresh on each call, from red, green and blue fractions
 * between 0 and 1. Painting code takes a lane's colour from here and passes it through withAlpha
 * where it needs a fainter fill.
 */
#pragma once

#include <QColor>

namespace mirovan::LanePalette {

// The timeline's lane colours (sRGB, opaque).
inline QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

inline QColor clip() { return rgb(0.96, 0.77, 0.26); }
inline QColor zoom() { return rgb(0.55, 0.36, 0.96); }
inline QColor blur() { return rgb(0.98, 0.45, 0.09); }
inline QColor highlight() { return rgb(0.08, 0.72, 0.65); }
inline QColor pixelate() { return rgb(0.93, 0.33, 0.47); }
inline QColor redact() { return rgb(0.45, 0.47, 0.52); }
inline QColor phone() { return rgb(0.36, 0.80, 0.47); }
inline QColor voice() { return rgb(0.33, 0.70, 0.98); }
inline QColor music() { return rgb(0.93, 0.42, 0.62); }
inline QColor captions() { return rgb(0.98, 0.80, 0.20); }
inline QColor camera() { return rgb(0.20, 0.68, 0.95); }
inline QColor check() { return rgb(1.00, 0.84, 0.04); }

// The colour comes by value, so the caller's own stays as it was. The alpha is replaced, not
// multiplied: a colour at 0.5 given 0.08 ends at 0.08.
inline QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace mirovan::LanePalette
