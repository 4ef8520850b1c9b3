#pragma once

#include <QImage>
#include <QRect>

namespace mirovan {

// The smallest rectangle holding every covered (non-zero) pixel of an 8-bit shape; empty
// when none is.
QRect shapeBounds(const QImage& shape);

}  // namespace mirovan
