#pragma once

#include <QImage>

namespace mirovan {

// Adds noise of at most one step to every colour channel of an opaque 8-bit
// premultiplied picture, so that smooth gradients do not band once encoded. The noise
// is one fixed tile shared by the whole program.
void addDither(QImage& picture);

}  // namespace mirovan
