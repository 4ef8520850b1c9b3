/*
 * Paints ripples, the pointer circle and the other fingers' circles over the video rectangle.
 * setInput and the observers on the shared TouchIndicatorState feed the three follow methods,
 * which turn new values into timed targets: a colour change, a position spring per axis with a
 * press state, and one view per ripple. paintEvent works out each animation for the current clock
 * time, so the 16 ms timer holds no progress of its own; it asks for repaints and stops once
 * nothing moves.
 */
#include "stage/canvas/TouchIndicatorOverlay.h"

#include <QPainter>

#include "media/scene/PointerFollower.h"
#include "model/stage/TimingCurve.h"

namespace mirovan {

namespace {

constexpr double glideResponse = 0.32, glideDamping = 0.82;
constexpr double colorChange = 0.25;

// QColor expects components from 0 to 1, so a red of 1.2 is cut to 1 first.
QColor toQColor(const RGBAColor& c) {
    return QColor::fromRgbF(float(std::clamp(c.red, 0.0, 1.0)), float(std::clamp(c.green, 0.0, 1.0)),
                            float(std::clamp(c.blue, 0.0, 1.0)), float(std::clamp(c.alpha, 0.0, 1.0)));
}

// Not clamped: t = 0 gives a and t = 1 gives b. A red going from 1 to 0 is 0.75 at t = 0.25.
RGBAColor mixed(const RGBAColor& a, const RGBAColor& b, double t) {
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
            a.alpha + (b.alpha - a.alpha) * t};
}

}  // namespace

TouchIndicatorOverlay::TouchIndicatorOverlay(TouchIndicatorState& state, MainExecutor& clock, QWidget* parent)
    : QWidget(parent), m_state(state), m_clock(clock) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_x.response = m_y.response = glideResponse;
    m_x.damping = m_y.damping = glideDamping;
    // Both ends are equal, so no change shows before the first input, whatever the progress.
    m_color = {m_input.color, m_input.color, 0};
    m_frameTimer.setInterval(16);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { animate(); });
    // Hover and finger share one handler because a finger takes precedence: a change in either
    // means choosing between them again.
    const auto pointer = [this](const auto&) { followPointer(); };
    m_connections.push_back(m_state.hover.observe(pointer));
    m_connections.push_back(m_state.finger.observe(pointer));
    m_connections.push_back(m_state.ripples.observe([this](const auto&) { followRipples(); }));
    m_connections.push_back(m_state.backgroundLuminance.observe([this](const auto&) { followColor(); }));
}

double TouchIndicatorOverlay::now() const { return Seconds(m_clock.now().time_since_epoch()).count(); }

void TouchIndicatorOverlay::setInput(Input input) {
    if (input == m_input)
        return;
    const bool restyled = input.style != m_input.style;
    // drawnArea() depends on m_input, so the old area is marked here and the new one at the end.
    // Without this call a moved or shrunken picture would leave old indicators behind.
    update(drawnArea());
    m_input = std::move(input);
    if (!m_isPlaced) {
        // The first colour is there at once; only later changes ease in.
        m_isPlaced = true;
        // A start one full duration ago makes the change count as finished. followColor() below
        // then finds its target already set and returns.
        m_color = {resolvedColor(), resolvedColor(), now() - colorChange};
    }
    // Ripple views are built from the style's metrics, so old ones can't be kept. followRipples()
    // creates them again in the new style, starting from now.
    if (restyled)
        m_ripples.clear();
    followColor();
    followPointer();
    followRipples();
    update(drawnArea());
}

RGBAColor TouchIndicatorOverlay::resolvedColor(const RGBAColor& color, bool adaptsColor,
                                               std::optional<double> luminance) {
    // The chosen colour stands when adapting is off, when no luminance is known yet, or when
    // pointerContrast gives no replacement.
    if (!adaptsColor || !luminance)
        return color;
    return pointerContrast(color, *luminance).value_or(color);
}

RGBAColor TouchIndicatorOverlay::resolvedColor() const {
    return resolvedColor(m_input.color, m_input.adaptsColor, m_state.backgroundLuminance.get());
}

QColor TouchIndicatorOverlay::shownColor(double now) const {
    const double t = TimingCurve::easeInOut().progress((now - m_color.start) / colorChange);
    return toQColor(mixed(m_color.from, m_color.to, t));
}

void TouchIndicatorOverlay::followColor() {
    const RGBAColor target = resolvedColor();
    if (target == m_color.to)
        return;
    const double t = now();
    const double progress = TimingCurve::easeInOut().progress((t - m_color.start) / colorChange);
    // A change that interrupts another starts from the mix shown at this moment, so the colour
    // doesn't jump. With red halfway from 1 to 0, the new change starts at 0.5 and takes the full
    // duration again.
    m_color = {mixed(m_color.from, m_color.to, progress), target, t};
    animate();
}

QPointF TouchIndicatorOverlay::place(Point n) const {
    const QRectF& video = m_input.videoRect;
    return {video.left() + video.width() * n.x, video.top() + video.height() * n.y};
}

void TouchIndicatorOverlay::followPointer() {
    const std::optional<Point>& finger = m_state.finger.get();
    const std::optional<Point> point = finger ? finger : m_state.hover.get();
    const double t = now();
    if (!point) {
        // A pointer that comes back appears where it is.
        m_pointerPoint.reset();
        m_x = m_y = SpringGlide{0, 0, 0, glideResponse, glideDamping};
        update(drawnArea());
        return;
    }
    // Gliding needs a previous point to glide from, so a pointer that has just appeared never
    // glides.
    const bool glides = m_pointerPoint && m_input.smoothsMotion && !m_state.jumps.get();
    m_x.retarget(point->x, t, glides);
    m_y.retarget(point->y, t, glides);
    // A first point replaces both springs outright, so they start at rest on it with the overlay's
    // own response and damping. This has to be tested before m_pointerPoint is set below.
    if (!m_pointerPoint) {
        m_x = {point->x, point->x, t, glideResponse, glideDamping};
        m_y = {point->y, point->y, t, glideResponse, glideDamping};
    }
    m_pointerPoint = point;
    m_pointer.setPressed(finger.has_value(), TouchStyleMetrics::of(m_input.style), t);
    animate();
}

void TouchIndicatorOverlay::followRipples() {
    // A ripple keeps its running animation while others come and go.
    const std::vector<TouchRipple>& ripples = m_state.ripples.get();
    std::erase_if(m_ripples, [&](const auto& entry) {
        return std::none_of(ripples.begin(), ripples.end(), [&](const TouchRipple& r) { return r.id == entry.first; });
    });
    const double t = now();
    // try_emplace does nothing for an id that is already present, so t becomes the start time of
    // new ripples only.
    for (const TouchRipple& ripple : ripples)
        m_ripples.try_emplace(ripple.id, TouchStyleMetrics::of(m_input.style), t);
    animate();
}

QRect TouchIndicatorOverlay::drawnArea() const {
    if (m_input.videoRect.isEmpty())
        return {};
    // The largest shape any style draws, a grown glow ripple, with its blur.
    const TouchStyleMetrics m = TouchStyleMetrics::of(m_input.style);
    // Half the largest diameter, plus room for the blur and 2 pixels to spare. A picture 400 wide
    // has a diameter of 44, so a largest scale of 2 reaches 44 pixels before blur and spare are
    // added.
    const double reach = diameter() * std::max({m.pressedScale * m.rippleScale, m.pressedScale, m.hoverScale}) / 2 +
                         3 * m.blur * m.rippleScale + 2;
    return m_input.videoRect.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

// Called by the follow methods and on each timer tick. The repaint is requested before the test
// for movement, so the tick that stops the timer still draws the final resting state.
void TouchIndicatorOverlay::animate() {
    update(drawnArea());
    const double t = now();
    bool moving = t < m_color.start + colorChange || m_x.isMoving(t) || m_y.isMoving(t) || m_pointer.isAnimating(t);
    for (const auto& [id, ripple] : m_ripples)
        moving = moving || ripple.isAnimating(t);
    if (moving && !m_frameTimer.isActive())
        m_frameTimer.start();
    else if (!moving)
        m_frameTimer.stop();
}

void TouchIndicatorOverlay::paintEvent(QPaintEvent*) {
    if (m_input.videoRect.isEmpty())
        return;
    // One time for the whole frame keeps colour, position and ripples in step.
    const double t = now();
    const QColor color = shownColor(t);
    const double d = diameter();
    QPainter painter(this);
    for (const TouchRipple& ripple : m_state.ripples.get()) {
        // The state gives the position and drawing order, the view the animation; a ripple that
        // has no view yet is skipped.
        const auto view = m_ripples.find(ripple.id);
        if (view != m_ripples.end())
            view->second.paint(painter, place(ripple.point), color, d, t);
    }
    if (!m_input.drawsPointer)
        return;
    // m_pointerPoint only tells whether there is a pointer; the place drawn comes from the
    // springs, which may still be on their way to it.
    if (m_pointerPoint)
        m_pointer.paint(painter, place({m_x.at(t), m_y.at(t)}), color, d, t);
    if (!m_input.otherFingers.empty()) {
        const TouchStyleMetrics metrics = TouchStyleMetrics::of(m_input.style);
        // A temporary indicator, pressed at t, is shared by all other fingers, so no press or
        // glide state is kept for them between frames.
        PointerIndicator finger;
        finger.setPressed(true, metrics, t);
        for (const Point& p : m_input.otherFingers)
            finger.paint(painter, place(p), color, d, t);
    }
}

}  // namespace mirovan
