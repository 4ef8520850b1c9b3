#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

namespace mirovan {

// The shifting rainbow glow around a region the smart-mask machinery works on: a soft
// glow outside the region, a thin gradient edge inside it and a light sweeping round its
// rim. The shape is blurred once per size and shape; each frame only recolours it.
namespace IntelligenceGlow {

struct Layer {
    double lineWidth;
    double blur;
};
constexpr std::array<Layer, 4> kLayers{{{6, 0}, {9, 4}, {11, 12}, {15, 15}}};
extern const std::array<QColor, 6> kPalette;

// The effect's scale for a region (full from 160 points on its shorter side, at least
// 0.4) and the margin left round it for the blur.
struct Measures {
    double scale = 1;
    double margin = 45;
};
Measures measures(QSizeF region);

struct Stop {
    double location;
    QColor color;
};
// Six palette stops at random places within 0.02…0.98, sorted, between two stops of
// the seam colour at 0 and 1 so that the ring closes without a seam. `uniform` gives
// numbers in 0…1.
std::vector<Stop> randomStops(const std::function<double()>& uniform);

// The region's outline with its top-left corner at the origin: the contour when there
// is one, else a rounded rectangle whose corners are `roundness` (0…1) of half its
// shorter side.
QPainterPath shape(const QRectF& frame, const std::optional<QPainterPath>& contour, double roundness);

}  // namespace IntelligenceGlow

// Draws the glow of one region; the blurred masks are kept until the region changes.
class IntelligenceGlowPainter {
public:
    void setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour, double roundness);
    // Paints at the region's place with the colours of `stops` and the sweep at
    // `sweepDegrees`.
    void paint(QPainter& painter, const std::vector<IntelligenceGlow::Stop>& stops, double sweepDegrees);

private:
    void build();

    QRectF m_frame;
    QPainterPath m_shape;
    IntelligenceGlow::Measures m_measures;
    QImage m_glowMask;  // glow outside the region and the edge inside, as alpha
    QImage m_rimMask;   // the soft band inside the edge the sweep lights
    QImage m_canvas;    // reused each frame
    bool m_dirty = true;
};

// The glow as a view: it shimmers (new colours every 0.4 s) and sweeps (once round in
// 2.6 s) while shown, standing still when the desktop asks for less motion. It takes no
// clicks.
class IntelligenceGlowFrame : public QWidget {
public:
    explicit IntelligenceGlowFrame(QWidget* parent = nullptr);
    void setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour, double roundness);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    IntelligenceGlowPainter m_painter;
    std::vector<IntelligenceGlow::Stop> m_stops;
    int m_shimmer = 0;
    int m_sweep = 0;
    double m_sweepStarted = 0;

    void timerEvent(QTimerEvent* event) override;
};

}  // namespace mirovan
