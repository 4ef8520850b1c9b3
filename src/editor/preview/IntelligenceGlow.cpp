/*
 * Makes the glow's colours and shape, paints them through cached masks and animates the result in
 * a widget. Setting a region only marks the masks as stale; the next paint with a non-empty frame
 * rebuilds them, and later paints pour conical gradients through them. The widget keeps a target
 * set of colours and, for each layer, the set it is leaving, and works out the blend from a steady
 * clock at paint time. Timers therefore only pick new targets and ask for repaints, while a
 * separate animation drives the opacity and hides the widget after a fade-out.
 */
#include "editor/preview/IntelligenceGlow.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimerEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "media/scene/paint/GaussianBlur.h"
#include "ui/ReduceMotion.h"

namespace mirovan {

namespace {

constexpr int kShimmerMs = 400;
constexpr double kSweepSeconds = 2.6;

QColor mixed(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// A blurred stroke of the shape kept inside it, as alpha in `into`.
void addInnerStroke(QImage& into, const QPainterPath& shape, QPointF offset, double width, double sigma) {
    QImage layer(into.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset);
        // The clip drops the outer half of the stroke, so `width` must be twice the line wanted
        // inside. It acts before the blur, which can then spread past the outline.
        painter.setClipPath(shape);
        painter.strokePath(shape, QPen(Qt::white, width));
    }
    if (sigma > 0)
        gaussianBlur(layer, sigma);
    QPainter painter(&into);
    painter.drawImage(0, 0, layer);
}

}  // namespace

const std::array<QColor, 6> IntelligenceGlow::kPalette{QColor(188, 130, 243), QColor(245, 185, 234),
                                                       QColor(141, 159, 255), QColor(255, 103, 120),
                                                       QColor(255, 186, 113), QColor(198, 134, 255)};

IntelligenceGlow::Measures IntelligenceGlow::measures(QSizeF region) {
    // A region 80 by 200 gives 80 / 160 = 0.5, and so a margin of 22.5.
    const double scale = std::min(std::max(std::min(region.width(), region.height()) / 160, 0.4), 1.0);
    return {scale, 45 * scale};
}

std::vector<IntelligenceGlow::Stop> IntelligenceGlow::randomStops(const std::function<double()>& uniform) {
    std::vector<Stop> stops;
    // Keeping clear of 0 and 1 leaves those places to the seam stops and keeps the divisor below
    // at 0.04 or more.
    for (const QColor& color : kPalette)
        stops.push_back({0.02 + 0.96 * uniform(), color});
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.location < b.location; });
    const Stop& first = stops.front();
    const Stop& last = stops.back();
    // The seam lies on the way from the last stop round to the first. With these at 0.9 and 0.3
    // the gap is 0.4 and the seam 0.1 into it, so t is 0.25. It must be mixed before the
    // insertions below, which can invalidate both references.
    const double t = (1 - last.location) / (first.location + (1 - last.location));
    const QColor seam = mixed(last.color, first.color, t);
    stops.insert(stops.begin(), {0, seam});
    stops.push_back({1, seam});
    return stops;
}

QPainterPath IntelligenceGlow::glowShape(const QRectF& frame, const std::optional<QPainterPath>& contour,
                                     double roundness) {
    if (contour && !contour->isEmpty())
        return contour->translated(-frame.topLeft());
    const double radius = std::min(frame.width(), frame.height()) * 0.5 * std::clamp(roundness, 0.0, 1.0);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), frame.size()), radius, radius);
    return path;
}

std::vector<IntelligenceGlow::Stop> blendedStops(const std::vector<IntelligenceGlow::Stop>& from,
                                                 const std::vector<IntelligenceGlow::Stop>& to, double t) {
    // Stops are paired by index, so sets of different lengths can't be blended and the target is
    // taken at once.
    if (from.size() != to.size() || t >= 1)
        return to;
    std::vector<IntelligenceGlow::Stop> blended;
    blended.reserve(to.size());
    for (std::size_t i = 0; i < to.size(); ++i)
        blended.push_back({from[i].location + (to[i].location - from[i].location) * t,
                           mixed(from[i].color, to[i].color, t)});
    return blended;
}

void IntelligenceGlowPainter::setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour,
                                        double roundness) {
    const QPainterPath shape = IntelligenceGlow::glowShape(frame, contour, roundness);
    // The shape is held relative to the frame's corner, so a region that only moves keeps its
    // masks and just changes where they are drawn. `m_dirty` is left alone, as a build may still
    // be due.
    if (frame.size() == m_frame.size() && shape == m_shape) {
        m_frame = frame;
        return;
    }
    m_frame = frame;
    m_shape = shape;
    m_dirty = true;
}

void IntelligenceGlowPainter::build() {
    m_dirty = false;
    m_measures = IntelligenceGlow::measures(m_frame.size());
    const double s = m_measures.scale;
    const double margin = m_measures.margin;
    // The margin goes on both sides: a region 160 points square has scale 1 and margin 45, hence a
    // canvas of 250 by 250. All masks share this size and offset, so they can be laid over the
    // canvas at 0, 0.
    const QSize size(int(std::ceil(m_frame.width() + 2 * margin)), int(std::ceil(m_frame.height() + 2 * margin)));
    const QPointF offset(margin, margin);
    const auto blank = [&size] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    // The glow: each layer's inner half stroke, blurred, seen only outside the region.
    for (std::size_t i = 0; i < IntelligenceGlow::layerTable.size(); ++i) {
        const IntelligenceGlow::Layer& layer = IntelligenceGlow::layerTable[i];
        m_layerMasks[i] = blank();
        addInnerStroke(m_layerMasks[i], m_shape, offset, 2 * layer.lineWidth * s, layer.blur * s);
        QPainter painter(&m_layerMasks[i]);
        painter.setRenderHint(QPainter::Antialiasing);
        // Erases whatever lies under the filled shape, leaving only the blur that spilled over the
        // outline.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.translate(offset);
        painter.fillPath(m_shape, Qt::black);
    }
    // The edge: a 1.2-point line just inside.
    m_layerMasks[4] = blank();
    // Clipping halves the 2.4 to 1.2. Unlike the glow layers, the edge doesn't scale with the
    // region and isn't cut out afterwards, so it stays inside.
    addInnerStroke(m_layerMasks[4], m_shape, offset, 2.4, 0);
    // The sweep, softened by 12 points at full scale.
    m_sweep.build(m_shape, m_frame.size(), 12 * s, size, offset);
    m_canvas = blank();
}

void IntelligenceGlowPainter::paintMasked(QPainter& painter, const QBrush& colours, const QImage& mask) {
    m_canvas.fill(Qt::transparent);
    {
        QPainter layer(&m_canvas);
        layer.fillRect(m_canvas.rect(), colours);
        // Keeps the colours only as far as the mask is opaque. The canvas is shared by the layers,
        // so each one must be drawn to `painter` before the next overwrites it.
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(0, 0, mask);
    }
    painter.drawImage(m_frame.topLeft() - QPointF(m_measures.margin, m_measures.margin), m_canvas);
}

void IntelligenceGlowPainter::paint(QPainter& painter, const std::vector<IntelligenceGlow::Stop>& stops,
                                    double sweepDegrees) {
    paint(painter, IntelligenceGlow::LayerStops{stops, stops, stops, stops, stops}, sweepDegrees);
}

void IntelligenceGlowPainter::paint(QPainter& painter, const IntelligenceGlow::LayerStops& stops, double sweepDegrees) {
    // An empty region returns before the build and leaves `m_dirty` set, so the masks are still
    // made once there is an area to paint.
    if (m_frame.isEmpty())
        return;
    if (m_dirty)
        build();
    const QPointF centre(m_canvas.width() / 2.0, m_canvas.height() / 2.0);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Angles grow clockwise from the right-hand side, as on screen.
        QConicalGradient colours(centre, 0);
        // Qt's conical gradient runs counterclockwise, so locations are mirrored: a stop at 0.25
        // goes to 0.75, which is straight down, a quarter turn clockwise from the right.
        for (const IntelligenceGlow::Stop& stop : stops[i])
            colours.setColorAt(1 - stop.location, stop.color);
        paintMasked(painter, colours, m_layerMasks[i]);
    }

    m_sweep.paint(painter, m_frame.topLeft() - QPointF(m_measures.margin, m_measures.margin), sweepDegrees);
}

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Slow at both ends: 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

std::vector<IntelligenceGlow::Stop> freshStops() {
    return IntelligenceGlow::randomStops([] { return QRandomGenerator::global()->generateDouble(); });
}

}  // namespace

IntelligenceGlowFrame::IntelligenceGlowFrame(QWidget* parent)
    : QWidget(parent), m_reducesMotion(desktopReducesMotion()), m_stops(freshStops()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every layer needs a starting set as long as the target for blending to work.
    m_from.fill(m_stops);
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // A finished fade-in arrives here too and must leave the widget shown.
        if (m_fadingOut)
            hide();
    });
}

void IntelligenceGlowFrame::setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour,
                                      double roundness) {
    m_painter.setRegion(frame, contour, roundness);
    update();
}

void IntelligenceGlowFrame::setScreenClip(const ScreenClipped& clip) {
    m_clip = clip;
    update();
}

void IntelligenceGlowFrame::setReducesMotion(bool reduces) {
    m_reducesMotion = reduces;
    if (isVisible()) {
        // The old timer goes first, so repeated calls never leave two running. A hidden widget
        // needs nothing here, because `showEvent` reads the flag.
        killTimer(std::exchange(m_frames, 0));
        if (!reduces)
            m_frames = startTimer(16);
    }
    update();
}

void IntelligenceGlowFrame::fadeIn(int delayMs, int fadeMs) {
    m_fade->stop();
    m_fadingOut = false;
    m_opacity = 0;
    const double total = delayMs + fadeMs;
    m_fade->setDuration(int(total));
    m_fade->setStartValue(0.0);
    // One animation covers delay and fade, held at 0 until the delay is over: 100 ms and 300 ms
    // put this key at 0.25.
    m_fade->setKeyValueAt(delayMs / total, 0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::Linear);
    show();
    m_fade->start();
}

void IntelligenceGlowFrame::fadeOut(int fadeMs) {
    // A second call during a fade-out is ignored, so it can't restart or stretch the one under
    // way.
    if (isHidden() || m_fadingOut)
        return;
    m_fade->stop();
    m_fadingOut = true;
    m_fade->setDuration(fadeMs);
    // Drops the key that `fadeIn` set for its delay, which would otherwise pull the opacity to 0
    // part way.
    m_fade->setKeyValues({});
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(0.0);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->start();
}

double IntelligenceGlowFrame::sweepDegrees() const {
    if (m_reducesMotion)
        return 0;
    // 1.3 seconds after showing, half the 2.6 is over and the angle is 180.
    return 360 * std::fmod((steadySeconds() - m_sweepStarted) / kSweepSeconds, 1.0);
}

IntelligenceGlow::LayerStops IntelligenceGlowFrame::shownStops() const {
    IntelligenceGlow::LayerStops stops;
    const double elapsed = steadySeconds() - m_stopsChanged;
    // After 0.4 s the layer that takes 1.0 s is eased to 0.32, while the one that takes 0.5 s is
    // at 0.92.
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i] = m_reducesMotion ? m_stops
                                   : blendedStops(m_from[i], m_stops, easeInOut(elapsed / IntelligenceGlow::kFlowSeconds[i]));
    return stops;
}

void IntelligenceGlowFrame::shimmer() {
    // The colours on show must be read before the target and its time change. New ones come every
    // 400 ms, sooner than the shortest flow of 0.5 s ends, so starting from the old target would
    // make the colours jump.
    m_from = shownStops();
    m_stops = freshStops();
    m_stopsChanged = steadySeconds();
    update();
}

void IntelligenceGlowFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_sweepStarted = steadySeconds();
    shimmer();
    // Runs with reduced motion too, where it alone brings the new colours and repaints.
    m_shimmer = startTimer(kShimmerMs);
    if (!m_reducesMotion)
        m_frames = startTimer(16);
}

void IntelligenceGlowFrame::hideEvent(QHideEvent* event) {
    killTimer(std::exchange(m_shimmer, 0));
    killTimer(std::exchange(m_frames, 0));
    m_fade->stop();
    m_fadingOut = false;
    // Back to full, so that a plain `show()` after a fade-out isn't invisible; `fadeIn` sets its
    // own 0 before showing.
    m_opacity = 1;
    QWidget::hideEvent(event);
}

void IntelligenceGlowFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_shimmer)
        shimmer();
    update();
}

void IntelligenceGlowFrame::paintEvent(QPaintEvent*) {
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_clip.applyTo(painter);
    // The sweep multiplies this by its own 0.7, so it fades along with the layers: at 0.5 it is
    // drawn at 0.35.
    painter.setOpacity(m_opacity);
    m_painter.paint(painter, shownStops(), sweepDegrees());
}

}  // namespace mirovan
