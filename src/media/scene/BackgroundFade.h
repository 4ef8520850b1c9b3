#pragma once

#include <optional>

#include <QImage>

#include "media/scene/paint/BackgroundPainter.h"
#include "model/look/Appearance.h"

namespace mirovan {

// A stage background fading to its next picture, ease-in-out: a wallpaper or custom
// picture coming or going fades over 0.45 s, a new kind or ambient base over 0.4 s (the
// picture's fade wins when both change at once). Times in seconds.
class BackgroundFade {
public:
    static constexpr double pictureDuration = 0.45;
    static constexpr double lookDuration = 0.4;

    // What the background shows, as far as a change of it fades.
    struct Shown {
        BackgroundKind kind = BackgroundKind::gradient;
        RGBAColor ambientBase;
        bool hasWallpaper = false;
        bool hasCustomImage = false;
        static Shown of(const Appearance& look, const BackgroundPictures& pictures);
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    // Takes the picture drawn at `now` for `shown`, which began to show at `since`. When
    // what shows changed, the picture last taken is kept to fade from, from `since` on;
    // the first picture shows at once.
    void follow(const QImage& picture, const Shown& shown, double since, double now);
    // The new picture's opacity over the old one: 1 once the fade is over.
    double progress(double now) const;
    bool isFading(double now) const { return !m_from.isNull() && progress(now) < 1; }
    // The picture to show at `now`: the old one under the new at the fade's opacity, the
    // old one stretched to the new one's size.
    QImage blended(double now) const;

private:
    std::optional<Shown> m_shown;
    QImage m_picture;
    QImage m_from;
    double m_start = 0;
    double m_duration = 0;
};

}  // namespace mirovan
