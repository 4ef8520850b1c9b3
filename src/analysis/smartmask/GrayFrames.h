#pragma once

#include <optional>

#include <QImage>

#include "model/project/recording/LiveSample.h"

namespace mirovan {

// The picture as a gray frame `width` pixels wide, its height keeping the picture's
// proportions (at least 1 px); none for an empty picture or width.
std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width);

}  // namespace mirovan
