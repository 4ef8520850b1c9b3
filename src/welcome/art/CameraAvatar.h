#pragma once

#include <QPointF>

class QPainter;

namespace mirovan {

// The round placeholder portrait standing for the webcam bubble: head and shoulders on
// a grey-blue ground inside a white ring of `ring` points (none at 0). The portrait
// scales with `size`; the ring and the shadow do not.
void paintCameraAvatar(QPainter& painter, QPointF topLeft, double size, double ring);

}  // namespace mirovan
