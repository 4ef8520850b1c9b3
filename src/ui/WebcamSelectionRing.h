#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QWidget>

#include "media/scene/paint/WebcamBubbleShape.h"

namespace mirovan {

// The dashed accent ring that marks a webcam bubble under the pointer or being edited.
// It runs 4 points outside the bubble's edge, traced as the bubble's outline for the
// larger rectangle, and lets every click through to the bubble beneath. Hidden, it keeps
// its place and draws nothing. The owner lays it over the bubble and hands it the
// bubble's frame in the ring's own coordinates.
class WebcamSelectionRing : public QWidget {
public:
    explicit WebcamSelectionRing(QWidget* parent = nullptr);

    void setShape(const WebcamBubbleShape& shape, const QRectF& bubbleFrame);
    void setRingVisible(bool visible);
    bool isRingVisible() const { return m_isVisible; }
    // The rectangle the ring traces: the bubble's frame grown by `gap` on every edge.
    QRectF ringRect() const { return m_bubbleFrame.adjusted(-gap, -gap, gap, gap); }

    // The ring around `bubbleFrame`, for owners that draw their overlay themselves.
    static void paint(QPainter& painter, const WebcamBubbleShape& shape, const QRectF& bubbleFrame,
                      const QColor& accent);

    static constexpr double gap = 4;
    static constexpr double lineWidth = 1.5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WebcamBubbleShape m_shape;
    QRectF m_bubbleFrame;
    bool m_isVisible = false;
};

}  // namespace mirovan
