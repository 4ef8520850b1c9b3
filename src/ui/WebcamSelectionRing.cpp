/*
 * Draws the dashed ring, either as a widget of its own through paintEvent() or on an owner's
 * painter through the static paint(), so both look alike.
 */
#include "ui/WebcamSelectionRing.h"

#include <QPainter>

namespace mirovan {

WebcamSelectionRing::WebcamSelectionRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then leaves the background unpainted, and the bubble shows through.
    setAttribute(Qt::WA_NoSystemBackground);
}

void WebcamSelectionRing::setShape(const WebcamBubbleShape& shape, const QRectF& bubbleFrame) {
    m_shape = shape;
    m_bubbleFrame = bubbleFrame;
    update();
}

void WebcamSelectionRing::setRingVisible(bool visible) {
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    update();
}

void WebcamSelectionRing::paint(QPainter& painter, const WebcamBubbleShape& shape, const QRectF& bubbleFrame,
                                const QColor& accent) {
    // The painter may be the owner's, so its pen, brush and hints are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(accent, lineWidth);
    // Qt counts a dash in pen widths: 5 points on, 4 off.
    dashed.setDashPattern({5 / lineWidth, 4 / lineWidth});
    dashed.setDashOffset(0);
    dashed.setMiterLimit(10);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.path(bubbleFrame.adjusted(-gap, -gap, gap, gap)));
    painter.restore();
}

void WebcamSelectionRing::paintEvent(QPaintEvent*) {
    // An empty frame needs its own test: grown by the gap, a zero-sized one would still trace an 8
    // by 8 ring.
    if (!m_isVisible || m_bubbleFrame.isEmpty())
        return;
    QPainter painter(this);
    paint(painter, m_shape, m_bubbleFrame, palette().color(QPalette::Highlight));
}

}  // namespace mirovan
