/*
 * Turns live frames into two ambient pictures by passing work back and forth between the main
 * thread and a serial work queue. tick has the newest frame averaged into two colour grids,
 * takeSample eases the palettes towards them on the main thread, render has the palettes painted
 * on the queue, and present puts the results on show and notifies. Palettes and pictures are
 * touched on the main thread only, while queued work carries its own values and a weak handle to
 * this object. A style or aspect change repaints from the current palettes without waiting for a
 * sample.
 */
#include "media/scene/AmbientBackground.h"

#include <algorithm>
#include <cmath>

#include "media/scene/paint/AmbientPainter.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

namespace {

constexpr double kTickInterval = 1.0 / 15.0;

}  // namespace

// Shown at 10 s with a fade of 0.4 s, the progress at 10.1 s is 0.25. Without a previous picture
// or a positive fade it is 1, which also avoids dividing by zero.
double AmbientFrame::progress(double time) const {
    if (!previous || !(fade > 0))
        return 1;
    return std::clamp((time - shownAt) / fade, 0.0, 1.0);
}

// Appearance() rather than Appearance{}: GCC 12 wrongly warns that the aggregate form
// may destroy an unset member.
AmbientBackground::AmbientBackground(VideoFrameHub& frameHub, MainExecutor& executor)
    : m_frameHub(frameHub), m_executor(executor), m_intensity(Appearance().ambientIntensity),
      m_style(Appearance().ambientStyle), m_background(Appearance().ambientBase),
      m_self(std::make_shared<AmbientBackground*>(this)) {}

AmbientBackground::~AmbientBackground() {
    // The timer's callback holds a plain this, so it is cancelled; dropping m_self then makes
    // answers still on their way find nobody to call.
    m_timer.cancel();
    m_self.reset();
}

double AmbientBackground::now() const { return Seconds(m_executor.now().time_since_epoch()).count(); }

void AmbientBackground::setActive(bool active) {
    if (active == m_isActive)
        return;
    m_isActive = active;
    m_timer.cancel();
    m_timer = {};
    if (active) {
        // Starting afresh lets the first sample show its colours at once instead of easing from
        // those of an earlier session.
        resetTracks();
        scheduleTick();
    }
}

void AmbientBackground::scheduleTick() {
    m_timer = m_executor.postAfter(Seconds(kTickInterval), [this] {
        // Arms the next tick first, whatever this one does; ticks do not wait for a sample to
        // finish.
        scheduleTick();
        tick();
    });
}

void AmbientBackground::resetTracks() {
    m_fill.clear();
    m_glow.clear();
    // Without a last sample the next step counts as one tick interval, so a pause is not taken for
    // elapsed easing time.
    m_lastSample.reset();
}

void AmbientBackground::setIntensity(double intensity) {
    if (intensity == m_intensity)
        return;
    m_intensity = intensity;
    // The fill colours are computed from the intensity, so they start over. Nothing is painted
    // here: the new value shows with the next sample.
    resetTracks();
}

void AmbientBackground::setBackground(const RGBAColor& base) {
    if (base == m_background)
        return;
    m_background = base;
    resetTracks();
}

void AmbientBackground::setStyle(AmbientStyle style) {
    if (style == m_style)
        return;
    const double time = now();
    // A change during a crossfade starts from the opacity currently on screen.
    m_styleChangeFrom = m_style;
    m_styleChangeAt = time;
    m_style = style;
    // Until then both roles can be visible, so render paints both palettes. This and m_style must
    // be set before the call to render, which reads them.
    m_transitionUntil = time + ambient::styleCrossfade;
    render(0);
    // The opacities change at once, before any repainted picture arrives, and render does nothing
    // while there are no colours.
    changed.notify();
}

void AmbientBackground::setPhoneAspect(double aspect) {
    const double old = m_phoneAspect;
    m_phoneAspect = aspect;
    // A change from 0.46 to 0.4605 is stored but not painted; the next render picks it up.
    if (std::fabs(aspect - old) > 0.001)
        render(0);
}

double AmbientBackground::roleOpacity(AmbientStyle role, double time) const {
    return ambient::roleOpacity(role, m_style, m_styleChangeFrom, m_styleChangeAt, time);
}

void AmbientBackground::tick() {
    if (!m_isActive || m_isBusy)
        return;
    const auto& last = m_frameHub.lastFrame();
    if (!last || !last->frame)
        return;
    // Allows one sample in flight: ticks that come before takeSample clears the flag are skipped,
    // so slow averaging builds no backlog.
    m_isBusy = true;
    m_work.post([frame = last->frame, self = std::weak_ptr<AmbientBackground*>(m_self),
                 &executor = m_executor] {
        auto fillGrid = averageColorGrid(*frame, ambient::fillColumns, ambient::fillRows);
        auto glowGrid = averageColorGrid(*frame, ambient::glowColumns, ambient::glowRows);
        executor.post([self, fillGrid = std::move(fillGrid), glowGrid = std::move(glowGrid)]() mutable {
            if (auto alive = self.lock())
                (*alive)->takeSample(std::move(fillGrid), std::move(glowGrid));
        });
    });
}

void AmbientBackground::takeSample(std::optional<std::vector<RGBAColor>> fillGrid,
                                   std::optional<std::vector<RGBAColor>> glowGrid) {
    // Cleared before the grids are checked, or one frame without usable colours would stop
    // sampling for good.
    m_isBusy = false;
    if (!fillGrid || !glowGrid)
        return;
    const double time = now();
    const double dt = m_lastSample ? time - *m_lastSample : kTickInterval;
    m_lastSample = time;
    // Read before the palettes are filled below, so that the first colours are recognised and
    // shown without a fade.
    const bool hadColours = !m_fill.current.empty();
    m_fill.target = ambient::fillTarget(*fillGrid, m_background, m_intensity);
    if (m_fill.current.empty())
        m_fill.current = m_fill.target;
    // The intensity plays no part in the glow's colours; render passes it on as the painting
    // strength.
    m_glow.target = boostSaturation(*glowGrid);
    if (m_glow.current.empty())
        m_glow.current = m_glow.target;
    // Two separate calls on purpose: joined by || the glow would not be eased whenever the fill
    // had moved.
    const bool fillMoved = ambient::easeColor(m_fill, dt);
    const bool glowMoved = ambient::easeColor(m_glow, dt);
    // A still picture whose palettes have settled is not painted again.
    if (!hadColours || fillMoved || glowMoved)
        render(hadColours ? ambient::sampleFade : 0);
}

void AmbientBackground::render(double fade) {
    if (m_fill.current.empty())
        return;
    const bool transition = now() < m_transitionUntil;
    std::vector<RGBAColor> fillColours;
    std::vector<RGBAColor> glowColours;
    // A role left empty here is not painted, and present then keeps the picture it already has.
    if (m_style == AmbientStyle::fill || transition)
        fillColours = m_fill.current;
    if (m_style == AmbientStyle::glow || transition)
        glowColours = m_glow.current;
    const double strength = ambient::strength(m_intensity);
    const double aspect = m_phoneAspect;
    m_work.post([fillColours = std::move(fillColours), glowColours = std::move(glowColours), strength, aspect, fade,
                 self = std::weak_ptr<AmbientBackground*>(m_self), &executor = m_executor] {
        std::optional<QImage> fillImage;
        std::optional<QImage> glowImage;
        if (!fillColours.empty())
            fillImage = ambient::blurredImage(fillColours);
        if (!glowColours.empty())
            glowImage = ambient::ambientImage(glowColours, strength, aspect);
        executor.post([self, fillImage = std::move(fillImage), glowImage = std::move(glowImage), fade]() mutable {
            if (auto alive = self.lock())
                (*alive)->present(std::move(fillImage), std::move(glowImage), fade);
        });
    });
}

void AmbientBackground::present(std::optional<QImage> fill, std::optional<QImage> glow, double fade) {
    const double time = now();
    const auto replace = [&](std::optional<AmbientFrame>& frame, std::optional<QImage> image) {
        if (!image)
            return;
        std::optional<QImage> previous;
        if (frame) {
            // When the replaced picture was itself still fading in, the new fade may start from
            // that picture or from the one before it, as fadeSource decides; with none the new
            // picture shows in full at once.
            switch (ambient::fadeSource(true, frame->previous.has_value(), frame->fade, frame->shownAt, time)) {
            case ambient::FadeSource::none: break;
            case ambient::FadeSource::oldImage: previous = frame->image; break;
            case ambient::FadeSource::oldPrevious: previous = frame->previous; break;
            }
        }
        // The fade counts from arrival on the main thread, so the time spent painting does not
        // shorten it.
        frame = AmbientFrame{std::move(*image), std::move(previous), time, fade};
    };
    replace(m_fillImage, std::move(fill));
    replace(m_glowImage, std::move(glow));
    changed.notify();
}

}  // namespace mirovan
