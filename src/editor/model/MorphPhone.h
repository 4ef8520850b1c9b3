#pragma once

#include <QImage>

#include "platform/core/Geometry.h"

namespace mirovan {

// The phone drawn alone at the playhead, its frame and screen with masks applied, cut to
// the phone and its margin: what the preview shows at the phone's new place while the
// canvas changes shape. `marginShare` is the share of the picture's width and height
// the frame's margin takes on each side.
struct MorphPhone {
    QImage image;
    Size marginShare;
};

}  // namespace mirovan
