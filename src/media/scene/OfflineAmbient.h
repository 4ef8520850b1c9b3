#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include <QImage>

#include "media/scene/AmbientOverlay.h"
#include "media/scene/RecordingScene.h"
#include "model/stage/AmbientSteps.h"

namespace mirovan {

// The ambient background of rendered frames: samples the phone video at most 15 times a
// second of render time into eased fill and glow colours, as the live stage does, and
// hands back the overlay of the look's style, cross-fading from the picture before.
// One per renderer or per editor; safe to call from several threads.
class OfflineAmbient {
public:
    explicit OfflineAmbient(const Appearance& look);

    const Appearance& look() const { return m_look; }

    // The overlay (none or one) for a frame at recording time `time`; `video` is the raw
    // phone picture, before masks.
    std::vector<AmbientOverlay> overlays(const std::optional<QImage>& video, const RecordingScene& scene,
                                         bool showsPhone, double time);
    // Forgets colours, pictures and the last sample, for a seek.
    void reset();

private:
    void sample(const QImage& video, double dt, double aspect);

    const Appearance m_look;
    std::mutex m_lock;
    AmbientTrack m_fill{AmbientStyle::fill, {}, {}};
    AmbientTrack m_glow{AmbientStyle::glow, {}, {}};
    std::optional<double> m_lastSample;
    std::optional<QImage> m_image;
    std::optional<QImage> m_previousImage;
    QImage m_probe;
};

}  // namespace mirovan
