#pragma once

#include <optional>

#include <QImage>

namespace mirovan {

// The pictures computed from a skin's images to draw a phone inside it. Masks are
// alpha-only images (255 shown, 0 clear).
struct SkinMasks {
    QImage silhouette;         // the device's outline, background size
    QImage backWithoutCamera;  // the background with camera islands made transparent
    std::optional<QImage> screenMask;               // where the screen shows; overlay size
    std::optional<QImage> screenMaskWithoutCamera;  // the same with the camera hole filled
};

}  // namespace mirovan
