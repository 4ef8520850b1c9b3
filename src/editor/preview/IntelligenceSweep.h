#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace mirovan {

// The light sweeping round the rim of the intelligence glow: a faint hairline all round
// and a 120-degree wedge, brightest at 280 degrees plus its angle (clockwise from the
// right), that lights a palette band just inside the edge and the outline where it
// passes. Its masks are made once per shape; each frame only turns the wedge.
class IntelligenceSweep {
public:
    // `shape` of a region `frame` points large, drawn on a canvas of `canvas` pixels with
    // the region's top-left corner at `offset`, softened by `blurRadius` points.
    void build(const QPainterPath& shape, QSizeF frame, double blurRadius, QSize canvas, QPointF offset);
    // The sweep at 70 % with its wedge at `degrees`, the canvas's top-left corner at `at`.
    void paint(QPainter& painter, QPointF at, double degrees);

    static constexpr double kOpacity = 0.7;

private:
    // The wedge at `degrees`: the palette rim where it passes, and the outline in its light.
    void sweepLayer(QPainter& painter, QPointF at, double degrees);
    void paintMasked(QPainter& painter, QPointF at, const QBrush& colours, const QImage& mask);

    QSizeF m_frame;
    QPointF m_offset;
    double m_blurRadius = 0;
    QImage m_rimMask;  // the soft band inside the edge that the wedge lights
    QImage m_lineMask; // the shape's hairline outline
    // The wedge that lets the rim show is the filled shape in the wedge's light, blurred
    // again each frame as it turns: done on a copy this many times smaller.
    int m_wedgeShrink = 1;
    QImage m_wedgeShape; // the filled shape at that size
    QImage m_wedge;      // reused each frame
    QImage m_canvas;     // reused each frame
};

}  // namespace mirovan
