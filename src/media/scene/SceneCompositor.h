#pragma once

#include <mutex>

#include <QImage>

#include "media/scene/SceneFrame.h"
#include "media/scene/SceneLayers.h"

namespace mirovan {

// Draws one picture of the stage from a frame over its cached layers. Keeps the
// pictures that follow from the layers alone (the blurred background, the phone's
// shadow) so that consecutive frames reuse them; safe to use from several threads.
class SceneCompositor {
public:
    // Draws the frame into `target`, whose size is the output size. The target should be
    // premultiplied (8 or 16 bits per channel); the picture is opaque. With `phoneOnly`
    // only the framed phone is drawn, over a clear picture.
    void compose(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene, bool phoneOnly,
                 QImage& target) const;

    // The zoom blur's length and the directional blur's radius, in pixels, for a picture
    // `width` pixels wide; 0 when too small to draw.
    static double zoomBlurAmount(double zoomChange, double width);
    static double panBlurRadius(Point pan, double width);

private:
    struct BlurredBackground {
        qint64 source = 0;
        double sigma = 0;
        QImage image;
    };
    struct CachedShadow {
        qint64 chrome = 0;
        PhoneShadow shadow;
        double phoneScale = 0;
        QImage image;  // chrome pixels, shifted by `padding` on each side
        int padding = 0;
    };

    QImage blurredBackground(const SceneLayers& layers) const;
    CachedShadow phoneShadow(const SceneLayers& layers) const;
    void paintPhone(QPainter& painter, const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                    QSize output) const;

    mutable std::mutex m_cacheLock;
    mutable BlurredBackground m_background;
    mutable CachedShadow m_shadow;
};

}  // namespace mirovan
