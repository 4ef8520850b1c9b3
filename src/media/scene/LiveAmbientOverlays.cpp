/*
 * Builds the overlay lists for the two moving kinds of background, each function returning an
 * empty list for a look of another kind. The ambient one wraps pictures that AmbientBackground
 * already holds, while the motion one has its picture painted on each call. Fill and motion cover
 * the canvas, whereas the glow is placed around the phone.
 */
#include "media/scene/LiveAmbientOverlays.h"

#include <algorithm>
#include <cmath>

#include "media/scene/MotionOverlay.h"
#include "model/look/MotionPreset.h"

namespace mirovan {

namespace {

AmbientOverlay overlayOf(const AmbientFrame& picture, double now, const Rect& rect, bool fills, double opacity) {
    return {picture.image, picture.previous, picture.progress(now), rect, fills, opacity};
}

// The glow reaches further around the phone as the intensity rises.
Rect glowRect(const Rect& phone, double intensity) {
    // Intensities up to 0.2 count as 0, giving a margin of 0.83 phone widths on each side. At 0.6,
    // a is 0.5 and the margin 1.425 widths; at 1 it is 2.02.
    const double a = std::clamp((intensity - 0.2) / 0.8, 0.0, 1.0);
    const double grow = phone.width() * (2.6 * (0.3 + 0.4 * a) + 0.5 * (0.1 + 0.3 * a));
    return {{phone.minX() - grow, phone.minY() - grow}, {phone.width() + 2 * grow, phone.height() + 2 * grow}};
}

}  // namespace

std::vector<AmbientOverlay> liveAmbientOverlays(const Appearance& look, const RecordingScene& scene,
                                                const AmbientBackground& ambient, bool isPhonePresent) {
    std::vector<AmbientOverlay> overlays;
    if (look.backgroundKind != BackgroundKind::ambient)
        return overlays;
    // One clock reading serves both layers, so their cross-fades and opacities belong to the same
    // instant.
    const double now = ambient.now();
    if (const auto& fill = ambient.fillImage())
        overlays.push_back(overlayOf(*fill, now, scene.canvasRect, true, ambient.roleOpacity(AmbientStyle::fill, now)));
    // The glow follows the fill in the list, and stays in it at opacity 0 when the phone is
    // absent.
    if (const auto& glow = ambient.glowImage())
        overlays.push_back(overlayOf(*glow, now, glowRect(scene.phoneRect, look.ambientIntensity), false,
                                     isPhonePresent ? ambient.roleOpacity(AmbientStyle::glow, now) : 0));
    return overlays;
}

std::vector<AmbientOverlay> liveMotionOverlays(const Appearance& look, const RecordingScene& scene,
                                               double secondsSinceReferenceDate, double scale) {
    if (look.backgroundKind != BackgroundKind::motion)
        return {};
    // Negative times become 0, and 3700 seconds wraps to 100.
    const double phase = std::fmod(std::max(0.0, secondsSinceReferenceDate), 3600.0);
    auto image = motionImage(MotionPreset::preset(look.motionIndex), phase, scene.canvasRect, scale);
    if (!image)
        return {};
    // There is no earlier picture to fade from, so progress is already 1.
    return {{std::move(*image), std::nullopt, 1, scene.canvasRect, true, 1}};
}

}  // namespace mirovan
