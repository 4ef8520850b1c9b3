#pragma once

#include <functional>

#include <QImage>

namespace mirovan {

// Runs `paint` on horizontal bands of `image` at once, one thread each, each band an
// image over the same memory and `top` its first row. Pictures up to 1080p take one band.
void forEachBand(QImage& image, const std::function<void(QImage& band, int top)>& paint);

}  // namespace mirovan
