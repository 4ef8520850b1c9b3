#pragma once

#include <QImage>
#include <QPainter>

#include "model/look/GradientPreset.h"

namespace mirovan {

// The preset's mesh gradient over a picture of `size`: colours pass through every mesh
// point and blend smoothly between them.
QImage meshGradientImage(const GradientPreset& preset, QSize size);

// Fills `area` with the preset's mesh gradient.
void paintMeshGradient(QPainter& painter, const QRectF& area, const GradientPreset& preset);

}  // namespace mirovan
