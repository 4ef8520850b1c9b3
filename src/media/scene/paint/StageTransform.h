#pragma once

#include <QRectF>
#include <QTransform>

#include "model/look/StageCamera.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// Maps stage points (top-left origin) to output pixels as `camera` sees them, on a stage
// of `stage` points drawn `outputWidth` pixels wide.
QTransform stageToOutput(const StageCamera& camera, Size stage, double outputWidth);

inline QRectF toQRectF(const Rect& r) { return {r.minX(), r.minY(), r.width(), r.height()}; }
inline QPointF toQPointF(Point p) { return {p.x, p.y}; }

}  // namespace mirovan
