#pragma once

#include <QImage>

namespace mirovan {

// Marks the selected followed mask: a ring just outside its shape (8-bit grey at the
// picture's size, 255 inside), as wide as max(2, picture width / 360) pixels, the shape
// widened by that much less the shape itself. Orange over refined cells, magenta over a
// fitted outline, laid over the premultiplied `picture` through the ring.
void selectionOutline(QImage& picture, const QImage& shape, bool isOutline);

}  // namespace mirovan
