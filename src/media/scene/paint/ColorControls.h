#pragma once

#include <QImage>

namespace mirovan {

// A premultiplied picture with its colours pushed away from (or towards) their luma by
// `saturation` and raised by `brightness`, clamped, alpha kept.
QImage colorControls(const QImage& image, double brightness, double saturation);

}  // namespace mirovan
