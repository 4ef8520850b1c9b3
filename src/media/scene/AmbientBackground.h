#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "model/look/Appearance.h"
#include "model/stage/AmbientSteps.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SerialExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

class VideoFrameHub;

// A picture on show and the one it fades from; times are seconds on the main clock.
struct AmbientFrame {
    QImage image;
    std::optional<QImage> previous;
    double shownAt = 0;
    double fade = 0;  // 0: no fade

    // 0…1 of the way from `previous` to `image` at `time`.
    double progress(double time) const;
};

// The one live sampler of the phone picture's colours for the ambient background kind:
// while active it samples the last live frame 15 times a second into a fill and a glow
// palette that follow the picture smoothly, and turns them into two small pictures off
// the main thread. Stage views and the recording source read the pictures and the
// roles' opacities. Main thread only, but for its work queue.
class AmbientBackground {
public:
    AmbientBackground(VideoFrameHub& frameHub, MainExecutor& executor);
    ~AmbientBackground();
    AmbientBackground(const AmbientBackground&) = delete;
    AmbientBackground& operator=(const AmbientBackground&) = delete;

    const VideoFrameHub& frameHub() const { return m_frameHub; }
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    double intensity() const { return m_intensity; }
    void setIntensity(double intensity);
    AmbientStyle style() const { return m_style; }
    void setStyle(AmbientStyle style);
    const RGBAColor& background() const { return m_background; }
    void setBackground(const RGBAColor& base);
    double phoneAspect() const { return m_phoneAspect; }
    void setPhoneAspect(double aspect);

    const std::optional<AmbientFrame>& fillImage() const { return m_fillImage; }
    const std::optional<AmbientFrame>& glowImage() const { return m_glowImage; }
    double roleOpacity(AmbientStyle role, double time) const;
    // Seconds on the main executor's clock: the time base of the frames and opacities.
    double now() const;

    // The pictures were replaced or the style changed: views draw again.
    Signal<> changed;

    // The steps of the live pipeline, open for tests.
    void tick();
    void takeSample(std::optional<std::vector<RGBAColor>> fillGrid, std::optional<std::vector<RGBAColor>> glowGrid);
    void render(double fade);
    const AmbientTrack& fill() const { return m_fill; }
    const AmbientTrack& glow() const { return m_glow; }
    bool isBusy() const { return m_isBusy; }

private:
    void resetTracks();
    void scheduleTick();
    void present(std::optional<QImage> fill, std::optional<QImage> glow, double fade);

    VideoFrameHub& m_frameHub;
    MainExecutor& m_executor;
    std::optional<AmbientFrame> m_fillImage;
    std::optional<AmbientFrame> m_glowImage;
    double m_intensity;
    AmbientStyle m_style;
    RGBAColor m_background;
    double m_phoneAspect = 0.46;
    AmbientTrack m_fill{AmbientStyle::fill, {}, {}};
    AmbientTrack m_glow{AmbientStyle::glow, {}, {}};
    double m_transitionUntil = 0;
    std::optional<AmbientStyle> m_styleChangeFrom;
    double m_styleChangeAt = 0;
    std::optional<double> m_lastSample;
    bool m_isBusy = false;
    bool m_isActive = false;
    DelayedCall m_timer;
    // Answers from the work queue reach this object only while it lives.
    std::shared_ptr<AmbientBackground*> m_self;
    SerialExecutor m_work{"Mirovan.Ambient"};
};

}  // namespace mirovan
