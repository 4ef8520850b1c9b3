/*
 * Draws a pixmap at a size read from a spring at paint time; the frame callback requests a repaint
 * and returns whether the spring still moves.
 */
#include "ui/SpringSymbol.h"

#include <QPainter>

namespace mirovan {

SpringSymbol::SpringSymbol(const QPixmap& pixmap, MainExecutor& main, QWidget* parent)
    : QWidget(parent), m_pixmap(pixmap), m_frames(main, [this] {
          update();
          return m_scale.isMoving(m_frames.now());
      }) {
    setFixedSize(sizeHint());
}

void SpringSymbol::springScale(double from, double to, double response, double damping) {
    m_scale = SpringGlide{from, to, m_frames.now(), response, damping};
    m_frames.start();
}

double SpringSymbol::scale() const {
    const double now = m_frames.now();
    // A settled spring gives its exact target, not a value near it.
    return m_scale.isMoving(now) ? m_scale.at(now) : m_scale.to;
}

// A pixmap 48 pixels wide at ratio 2 gives 24 points.
QSize SpringSymbol::sizeHint() const { return (QSizeF(m_pixmap.size()) / m_pixmap.devicePixelRatio()).toSize(); }

void SpringSymbol::paintEvent(QPaintEvent*) {
    const double shown = scale();
    if (shown <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin before scaling keeps the symbol centred.
    painter.translate(centre);
    painter.scale(shown, shown);
    painter.translate(-centre);
    painter.drawPixmap(QRectF(rect()), m_pixmap, QRectF(m_pixmap.rect()));
}

}  // namespace mirovan
