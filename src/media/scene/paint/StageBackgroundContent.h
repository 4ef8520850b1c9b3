#pragma once

#include <optional>

#include <QImage>
#include <QPainter>

#include "media/scene/paint/BackgroundPainter.h"
#include "model/look/Appearance.h"

namespace mirovan {

// One stage background of the look's kind, drawn from plain inputs and nothing else, so
// that the stage, its recordings and every export draw the same picture. Unblurred: the
// caller blurs by the look's `wallpaperBlur`.
struct StageBackgroundContent {
    const Appearance& appearance;
    std::optional<QImage> wallpaperImage;
    bool isWallpaperLoading = false;
    std::optional<QImage> customImage;

    StageBackgroundContent(const Appearance& look, const BackgroundPictures& pictures)
        : appearance(look),
          wallpaperImage(pictures.wallpaper),
          isWallpaperLoading(pictures.isWallpaperLoading),
          customImage(pictures.customImage) {}

    // Fills `area`. The motion kind lays down its preset's base colour: its moving picture
    // goes over it as an overlay.
    void paint(QPainter& painter, const QRectF& area) const;

    // A picture filling the area with its aspect kept, centred and cut to the area, over
    // the window background; without one (and not loading) the first gradient preset.
    static void imageLayer(QPainter& painter, const QRectF& area, const std::optional<QImage>& image, bool loading);
};

}  // namespace mirovan
