#pragma once

#include <optional>

#include <QImage>

namespace mirovan {

// The pictures a stage background may show, taken by the caller: the desktop wallpaper
// as the wallpaper provider held it, and the look's own image, already read.
struct BackgroundPictures {
    std::optional<QImage> wallpaper;
    bool isWallpaperLoading = false;
    std::optional<QImage> customImage;
};

}  // namespace mirovan
