#include "editor/preview/IntelligenceGlow.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "media/scene/paint/GaussianBlur.h"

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
    const double scale = std::min(std::max(std::min(region.width(), region.height()) / 160, 0.4), 1.0);
    return {scale, 45 * scale};
}

std::vector<IntelligenceGlow::Stop> IntelligenceGlow::randomStops(const std::function<double()>& uniform) {
    std::vector<Stop> stops;
    for (const QColor& color : kPalette)
        stops.push_back({0.02 + 0.96 * uniform(), color});
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.location < b.location; });
    const Stop& first = stops.front();
    const Stop& last = stops.back();
    const double t = (1 - last.location) / (first.location + (1 - last.location));
    const QColor seam = mixed(last.color, first.color, t);
    stops.insert(stops.begin(), {0, seam});
    stops.push_back({1, seam});
    return stops;
}

QPainterPath IntelligenceGlow::shape(const QRectF& frame, const std::optional<QPainterPath>& contour,
                                     double roundness) {
    if (contour && !contour->isEmpty())
        return contour->translated(-frame.topLeft());
    const double radius = std::min(frame.width(), frame.height()) * 0.5 * std::clamp(roundness, 0.0, 1.0);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), frame.size()), radius, radius);
    return path;
}

void IntelligenceGlowPainter::setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour,
                                        double roundness) {
    const QPainterPath shape = IntelligenceGlow::shape(frame, contour, roundness);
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
    const QSize size(int(std::ceil(m_frame.width() + 2 * margin)), int(std::ceil(m_frame.height() + 2 * margin)));
    const QPointF offset(margin, margin);
    m_glowMask = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_glowMask.fill(Qt::transparent);
    // The glow: each layer's inner half stroke, blurred; then the region cut out.
    for (const IntelligenceGlow::Layer& layer : IntelligenceGlow::kLayers)
        addInnerStroke(m_glowMask, m_shape, offset, 2 * layer.lineWidth * s, layer.blur * s);
    {
        QPainter painter(&m_glowMask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.translate(offset);
        painter.fillPath(m_shape, Qt::black);
    }
    // The edge: a 1.2-point line just inside.
    addInnerStroke(m_glowMask, m_shape, offset, 2.4, 0);
    // The rim the sweep lights: a soft band inside the edge.
    m_rimMask = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_rimMask.fill(Qt::transparent);
    addInnerStroke(m_rimMask, m_shape, offset, 2 * 12 * s, 12 * s);
    addInnerStroke(m_rimMask, m_shape, offset, 0.5, 0);
    m_canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
}

void IntelligenceGlowPainter::paint(QPainter& painter, const std::vector<IntelligenceGlow::Stop>& stops,
                                    double sweepDegrees) {
    if (m_frame.isEmpty())
        return;
    if (m_dirty)
        build();
    const QPointF centre(m_canvas.width() / 2.0, m_canvas.height() / 2.0);
    const QPointF origin = m_frame.topLeft() - QPointF(m_measures.margin, m_measures.margin);

    // Angles grow clockwise from the right-hand side, as on screen.
    QConicalGradient colours(centre, 0);
    for (const IntelligenceGlow::Stop& stop : stops)
        colours.setColorAt(1 - stop.location, stop.color);
    m_canvas.fill(Qt::transparent);
    {
        QPainter layer(&m_canvas);
        layer.fillRect(m_canvas.rect(), colours);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(0, 0, m_glowMask);
    }
    painter.drawImage(origin, m_canvas);

    // The sweep: a 120-degree wedge of white, brightest at 280 degrees plus the angle.
    // Gradient positions run against the clock from the wedge's start.
    QConicalGradient wedge(centre, -(220 + sweepDegrees));
    wedge.setColorAt(0, Qt::transparent);
    wedge.setColorAt(1 - 120.0 / 360, Qt::transparent);
    wedge.setColorAt(1 - 60.0 / 360, Qt::white);
    wedge.setColorAt(1, Qt::transparent);
    m_canvas.fill(Qt::transparent);
    {
        QPainter layer(&m_canvas);
        layer.fillRect(m_canvas.rect(), wedge);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(0, 0, m_rimMask);
    }
    painter.save();
    painter.setOpacity(0.7);
    painter.drawImage(origin, m_canvas);
    painter.restore();
}

IntelligenceGlowFrame::IntelligenceGlowFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stops = IntelligenceGlow::randomStops([] { return QRandomGenerator::global()->generateDouble(); });
}

void IntelligenceGlowFrame::setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour,
                                      double roundness) {
    m_painter.setRegion(frame, contour, roundness);
    update();
}

void IntelligenceGlowFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shimmer = startTimer(kShimmerMs);
    m_sweep = startTimer(16);
    m_sweepStarted = QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

void IntelligenceGlowFrame::hideEvent(QHideEvent* event) {
    killTimer(std::exchange(m_shimmer, 0));
    killTimer(std::exchange(m_sweep, 0));
    QWidget::hideEvent(event);
}

void IntelligenceGlowFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_shimmer)
        m_stops = IntelligenceGlow::randomStops([] { return QRandomGenerator::global()->generateDouble(); });
    update();
}

void IntelligenceGlowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double elapsed = QDateTime::currentMSecsSinceEpoch() / 1000.0 - m_sweepStarted;
    m_painter.paint(painter, m_stops, 360 * std::fmod(elapsed / kSweepSeconds, 1.0));
}

}  // namespace mirovan
