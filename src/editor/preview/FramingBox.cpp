/*
 * Draws a rectangle with corner handles and a label, dims what lies outside it through a sibling
 * widget, and turns mouse drags into new rectangles. The setup's rectangle is in fractions of the
 * widget's size; frameRect converts it to points, and painting, the mask and hit tests start from
 * that result. A drag computes from the rectangle held at its start and hands the outcome to
 * onChange without altering m_setup. The box changes shape when setSetup or a resize runs reshape,
 * which keeps shade, mask and painting in step.
 */
#include "editor/preview/FramingBox.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

constexpr double kHandleHit = 23;  // the 11-point dot and its 6-point padding

QPointF cornerPoint(const QRectF& frame, FramingCorner corner) {
    switch (corner) {
    case FramingCorner::topLeft: return frame.topLeft();
    case FramingCorner::topRight: return frame.topRight();
    case FramingCorner::bottomLeft: return frame.bottomLeft();
    case FramingCorner::bottomRight: return frame.bottomRight();
    }
    return frame.topLeft();
}

}  // namespace

FramingShade::FramingShade(QWidget* parent) : QWidget(parent) {
    // The shade lies over the picture around the frame, so clicks there have to pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FramingShade::setHole(const QRectF& hole, double radius) {
    m_hole = hole;
    m_radius = radius;
    update();
}

void FramingShade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shade;
    // With odd-even filling, a point in the hole lies within two outlines and stays clear, while
    // one outside it lies within one and is dimmed. Winding fill would darken the hole too.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(rect());
    shade.addRoundedRect(m_hole, m_radius, m_radius);
    painter.fillPath(shade, QColor(0, 0, 0, int(0.6 * 255)));
}

FramingBox::FramingBox(QWidget* parent) : QWidget(parent), m_shade(new FramingShade(parent)) {
    // Without tracking, moves arrive only while a button is down, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    // The shade is the box's sibling and follows the box's show and hide events; a box
    // hidden before its first show gets no hide event, so the shade starts hidden.
    m_shade->hide();
    m_shade->stackUnder(this);
}

void FramingBox::setSetup(Setup setup) {
    m_setup = std::move(setup);
    reshape();
}

void FramingBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reshape();
}

void FramingBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shade->show();
    // Siblings may have been added or restacked since the last show, so the shade is put directly
    // beneath the box again.
    m_shade->stackUnder(this);
}

void FramingBox::hideEvent(QHideEvent* event) {
    m_shade->hide();
    QWidget::hideEvent(event);
}

// Measured in bold because paintEvent draws the title in bold. The padding is 7 points at each
// side and 3 above and below: a 60 by 16 text gives a 74 by 22 label.
QRectF FramingBox::labelRect() const {
    QFont font = this->font();
    font.setBold(true);
    const QSizeF text = QFontMetricsF(font).size(Qt::TextSingleLine, m_setup.title);
    const QRectF frame = frameRect();
    const Point origin = FramingBoxGeometry::labelOrigin({{frame.x(), frame.y()}, {frame.width(), frame.height()}});
    return {origin.x, origin.y, text.width() + 14, text.height() + 6};
}

void FramingBox::reshape() {
    // Sharing the box's geometry gives both widgets the same origin, so frameRect can serve as the
    // hole unconverted.
    m_shade->setGeometry(geometry());
    m_shade->setHole(frameRect(), radius());
    const QRectF frame = frameRect();
    // What is painted: the frame, its handles and the label; the label takes no clicks.
    QRegion region(frame.toAlignedRect());
    for (FramingCorner corner : kFramingCorners) {
        const QPointF at = cornerPoint(frame, corner);
        region += QRectF(at.x() - kHandleHit / 2, at.y() - kHandleHit / 2, kHandleHit, kHandleHit).toAlignedRect();
    }
    region += labelRect().toAlignedRect();
    // The mask bounds mouse input as well as painting: events outside the region go to the widgets
    // beneath.
    setMask(region);
    update();
}

QRectF FramingBox::frameRect() const {
    const Rect& r = m_setup.rect;
    // In a widget 800 wide, a rectangle from 0.25 with width 0.5 starts at 200 and is 400 wide.
    return {r.minX() * width(), r.minY() * height(), r.width() * width(), r.height() * height()};
}

double FramingBox::radius() const {
    const QRectF frame = frameRect();
    // A cornerRadius of 1 rounds by half the shorter side: a 400 by 200 frame gets 100, 0.5 gets
    // 50, and 0 still gets the minimum of 6.
    return std::max(6.0, std::min(frame.width(), frame.height()) * 0.5 * m_setup.cornerRadius);
}

void FramingBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    const double r = radius();

    // The outline inside the shape, with a soft dark edge.
    const QRectF inside = frame.adjusted(0.75, 0.75, -0.75, -0.75);
    // The wider dark stroke goes first, so the white one on top leaves 0.75 points of it showing
    // on either side.
    painter.setPen(QPen(QColor(0, 0, 0, int(0.4 * 255)), 3));
    painter.drawRoundedRect(inside, r, r);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRoundedRect(inside, r, r);

    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRectF label = labelRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.55 * 255)));
    painter.drawRoundedRect(label, label.height() / 2, label.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, m_setup.title);

    for (FramingCorner corner : kFramingCorners) {
        const QPointF at = cornerPoint(frame, corner);
        painter.setPen(QPen(QColor(0, 0, 0, int(0.35 * 255)), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 5.5, 5.5);
    }
}

// Handles are tested before the frame because their hit squares overlap its corners. The corner
// returned with frame or none is only a filler.
std::pair<FramingBox::Part, FramingCorner> FramingBox::partAt(const QPointF& point) const {
    const QRectF frame = frameRect();
    // Later handles lie on top.
    for (auto corner = kFramingCorners.rbegin(); corner != kFramingCorners.rend(); ++corner) {
        const QPointF at = cornerPoint(frame, *corner);
        if (QRectF(at.x() - kHandleHit / 2, at.y() - kHandleHit / 2, kHandleHit, kHandleHit).contains(point))
            return {Part::handle, *corner};
    }
    if (frame.contains(point))
        return {Part::frame, FramingCorner::topLeft};
    return {Part::none, FramingCorner::topLeft};
}

void FramingBox::mousePressEvent(QMouseEvent* event) {
    const auto [part, corner] = partAt(event->position());
    if (part == Part::none || event->button() != Qt::LeftButton) {
        // Ignoring the press lets it travel on to the parent; this covers the label where it lies
        // outside the frame and the handles.
        event->ignore();
        return;
    }
    m_dragPart = part;
    m_dragCorner = corner;
    m_pressPoint = event->position();
    m_origin.reset();
}

void FramingBox::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragPart == Part::none) {
        const Part part = partAt(event->position()).first;
        setCursor(part == Part::handle  ? Qt::CrossCursor
                  : part == Part::frame ? Qt::OpenHandCursor
                                        : Qt::ArrowCursor);
        return;
    }
    const QPointF moved = event->position() - m_pressPoint;
    // A drag starts after a point of movement.
    if (!m_origin && std::hypot(moved.x(), moved.y()) < 1)
        return;
    if (!m_origin)
        m_origin = m_setup.rect;
    // Points become fractions of the widget: 40 points in a width of 800 give 0.05. The minimum of
    // 1 avoids dividing by zero in an empty widget.
    const double dx = moved.x() / std::max(1, width());
    const double dy = moved.y() / std::max(1, height());
    const Rect next = m_dragPart == Part::frame
                          ? FramingBoxGeometry::move(*m_origin, dx, dy)
                          : FramingBoxGeometry::resize(m_dragCorner, m_setup.locksAspect, *m_origin, dx, dy,
                                                       m_setup.lower, m_setup.upper);
    if (m_setup.onChange)
        m_setup.onChange(next);
}

void FramingBox::mouseReleaseEvent(QMouseEvent*) {
    // No last onChange is needed here, since each move of the drag has already reported its
    // rectangle.
    m_dragPart = Part::none;
    m_origin.reset();
}

}  // namespace mirovan
