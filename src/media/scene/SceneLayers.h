#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRectF>

#include "media/scene/PhoneShadow.h"
#include "media/scene/RecordingScene.h"
#include "media/scene/paint/BackgroundPainter.h"
#include "media/scene/paint/PointerPainter.h"

namespace mirovan {

// What the background picture was drawn from.
struct BackgroundLayerKey {
    BackgroundKind kind = BackgroundKind::wallpaper;
    int gradientIndex = 0;
    int motionIndex = 0;
    RGBAColor color;
    std::optional<std::string> imagePath;
    RGBAColor ambientBase;
    std::optional<qint64> wallpaper;  // the wallpaper picture's identity
    bool isWallpaperLoading = false;
    Size size;
    double scale = 1;

    friend bool operator==(const BackgroundLayerKey&, const BackgroundLayerKey&) = default;
};

// The frame's name: "Generic" for the drawn bezel, the skin's or the iPhone display's name.
std::string frameName(const ResolvedFrame& frame);

// What the phone chrome, its screen mask and the video rectangle were drawn from.
struct ChromeLayerKey {
    std::string frameName;
    FrameSelection frameSelection;
    GenericFrameStyle genericFrame;
    bool showsFrontCamera = true;
    Size screenSize;
    Size videoSize;
    double scale = 1;

    friend bool operator==(const ChromeLayerKey&, const ChromeLayerKey&) = default;
};

// What the pointer sprites were drawn from.
struct PointerLayerKey {
    TouchStyle style = TouchStyle::ring;
    RGBAColor color;
    bool adaptsColor = false;
    double diameter = 0;
    double scale = 1;

    friend bool operator==(const PointerLayerKey&, const PointerLayerKey&) = default;
};

// The pictures of a scene that change only with the look, the canvas or the output size,
// with the geometry that places them. Images are premultiplied, top-left origin.
struct SceneLayers {
    static constexpr double kPhoneMargin = 90;

    QImage background;  // the whole canvas at the output scale, unblurred
    BackgroundLayerKey backgroundKey;
    QImage phoneChrome;  // the framed phone around a black screen, with a clear margin
    QImage screenMask;  // alpha 255 where the screen is, same size as the chrome
    double phoneScale = 1;  // chrome pixels per stage point
    double phoneMargin = kPhoneMargin;  // the chrome's clear margin in points
    QRectF videoRect;  // chrome pixels
    ChromeLayerKey chromeKey;
    PointerSprites pointer;
    double pointerScale = 1;  // sprite pixels per stage point
    std::vector<PointerSprites> contrastPointers;  // black, then white; empty unless adapting
    PointerLayerKey pointerKey;
    PhoneShadow shadow;
    double backgroundBlur = 0;  // stage points

    // Draws the layers for `scene` at `scale` output pixels per stage point, reusing the
    // pictures of `previous` whose keys are unchanged. Nothing when a picture cannot be
    // made.
    static std::optional<SceneLayers> build(const RecordingScene& scene, const Appearance& look,
                                            const ResolvedFrame& frame, const BackgroundPictures& pictures,
                                            const SceneLayers* previous, Size videoSize, double scale);

    // The screen's corner radius in points, read from the mask's top edge.
    static double measureScreenCornerRadius(const QImage& screenMask, double phoneScale);
};

}  // namespace mirovan
