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

#include "editor/preview/IntelligenceSweep.h"
#include "editor/preview/ScreenClipped.h"

class QVariantAnimation;

namespace mirovan {

// The shifting rainbow glow around a region the smart-mask machinery works on: a soft
// glow outside the region, a thin gradient edge inside it and a light sweeping round its
// rim. The shape is blurred once per size and shape; each frame only recolours it.
namespace IntelligenceGlow {

struct Layer {
    double lineWidth;
    double blur;
};
constexpr std::array<Layer, 4> layerTable{{{6, 0}, {9, 4}, {11, 12}, {15, 15}}};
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
QPainterPath glowShape(const QRectF& frame, const std::optional<QPainterPath>& contour, double roundness);

// The glow's four layers and its edge each take a new set of colours with an ease of
// their own, so the colours flow at different speeds from the rim outwards.
constexpr std::array<double, 5> kFlowSeconds{0.5, 0.6, 0.8, 1.0, 0.5};
using LayerStops = std::array<std::vector<Stop>, 5>;

}  // namespace IntelligenceGlow

// Stops part of the way (0…1) from `from` to `to`, stop by stop.
std::vector<IntelligenceGlow::Stop> blendedStops(const std::vector<IntelligenceGlow::Stop>& from,
                                                 const std::vector<IntelligenceGlow::Stop>& to, double t);

// Draws the glow of one region; the blurred masks are kept until the region changes.
class IntelligenceGlowPainter {
public:
    void setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour, double roundness);
    // Paints at the region's place: each glow layer and the edge with its own colours,
    // and the sweep's wedge at `sweepDegrees`.
    void paint(QPainter& painter, const IntelligenceGlow::LayerStops& stops, double sweepDegrees);
    void paint(QPainter& painter, const std::vector<IntelligenceGlow::Stop>& stops, double sweepDegrees);

private:
    void build();
    void paintMasked(QPainter& painter, const QBrush& colours, const QImage& mask);

    QRectF m_frame;
    QPainterPath m_shape;
    IntelligenceGlow::Measures m_measures;
    std::array<QImage, 5> m_layerMasks;  // each glow layer outside the region, then the edge
    IntelligenceSweep m_sweep;
    QImage m_canvas;                     // reused each frame
    bool m_dirty = true;
};

// The glow as a view: it shimmers (new colours every 0.4 s, flowing in with the layers'
// eases) and sweeps (once round in 2.6 s) while shown; when the desktop asks for less
// motion the colours change in steps and the sweep stands at its start. It takes no
// clicks, and draws only inside its screen clip.
class IntelligenceGlowFrame : public QWidget {
public:
    explicit IntelligenceGlowFrame(QWidget* parent = nullptr);
    void setRegion(const QRectF& frame, const std::optional<QPainterPath>& contour, double roundness);
    void setScreenClip(const ScreenClipped& clip);
    bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reduces);
    // Shows the glow, fading in over `fadeMs` after `delayMs`.
    void fadeIn(int delayMs, int fadeMs);
    // Fades out from where it stands over `fadeMs` with an ease-out, then hides.
    void fadeOut(int fadeMs);
    bool isFadingOut() const { return m_fadingOut; }
    double opacity() const { return m_opacity; }
    // The sweep's angle now, in degrees.
    double sweepDegrees() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void shimmer();
    IntelligenceGlow::LayerStops shownStops() const;

    IntelligenceGlowPainter m_painter;
    ScreenClipped m_clip;
    bool m_reducesMotion = false;
    // Each layer eases from the colours it showed when the newest ones came.
    IntelligenceGlow::LayerStops m_from;
    std::vector<IntelligenceGlow::Stop> m_stops;
    double m_stopsChanged = 0;
    int m_shimmer = 0;
    int m_frames = 0;
    double m_sweepStarted = 0;
    double m_opacity = 1;
    bool m_fadingOut = false;
    QVariantAnimation* m_fade = nullptr;

    void timerEvent(QTimerEvent* event) override;
};

}  // namespace mirovan
