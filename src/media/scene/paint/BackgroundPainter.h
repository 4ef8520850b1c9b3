#pragma once

#include <optional>

#include <QImage>
#include <QPainter>

#include "model/look/Appearance.h"

namespace mirovan {

// The pictures a stage background may show, taken by the caller: the desktop wallpaper
// as the wallpaper provider held it, and the look's own image, already read.
struct BackgroundPictures {
    std::optional<QImage> wallpaper;
    bool isWallpaperLoading = false;
    std::optional<QImage> customImage;
};

// Fills `area` with the stage background of `look`'s kind, unblurred. A wallpaper or
// image that is missing (and not loading) leaves the first gradient preset.
void paintStageBackground(QPainter& painter, const QRectF& area, const Appearance& look,
                          const BackgroundPictures& pictures);

}  // namespace mirovan
