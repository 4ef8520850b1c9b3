#pragma once

#include <optional>

#include <QImage>
#include <QPainter>

#include "media/scene/SkinImageLoader.h"
#include "model/look/DeviceSkin.h"
#include "model/look/GenericFrameStyle.h"

namespace mirovan {

// The small phones of the frame picker's tiles, each drawn into a preview 84 points high.
struct FramePreviews {
    static constexpr double kHeight = 84;
    static constexpr double kGenericScreenHeight = 79.8;

    // The gradient that stands for the phone's screen.
    static void paintScreen(QPainter& painter, const QRectF& area);
    // A drawn bezel of `style` round a screen of `screenAspect` (width ÷ height), centred in `area`.
    static void paintGeneric(QPainter& painter, const QRectF& area, const GenericFrameStyle& style,
                             double screenAspect);
    // The skin at 84 points high, centred in `area`: the screen masked by `screenMask` (or
    // clipped to a rounded rectangle until it is made), then the back picture over it.
    static void paintSkin(QPainter& painter, const QRectF& area, const DeviceSkin& skin,
                          const std::optional<SkinPicture>& back, const std::optional<QImage>& screenMask);
};

}  // namespace mirovan
