/*
 * Draws round icon buttons, thin dividers and the capsule that holds them in a row or a column. A
 * divider stores no axis: it asks its parent bar whenever it is measured or painted, so turning
 * the bar only has to have the dividers measured again. Buttons hold their on state, symbol, tint
 * and hover as fields; a change schedules a repaint, which works out the colour and the symbol
 * name afresh.
 */
#include "ui/GlassControlBar.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/ChildrenOfType.h"
#include "ui/PanelBackground.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kSpacing = 2;
constexpr int kEndPadding = 6;
constexpr int kDividerLength = 20;
constexpr int kDividerPadding = 4;

}  // namespace

ControlBarButton::ControlBarButton(const QString& title, std::string symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)) {
    setToolTip(title);
    setAccessibleName(title);
    setFixedSize(side, side);
    setAttribute(Qt::WA_Hover);
}

void ControlBarButton::setOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    update();
}

void ControlBarButton::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    update();
}

void ControlBarButton::setTint(std::optional<QColor> tint) {
    m_tint = tint;
    update();
}

QColor ControlBarButton::symbolColor() const {
    if (m_tint)
        return *m_tint;
    return palette().color(m_on ? QPalette::Highlight : QPalette::WindowText);
}

// The filled name is used only if the symbol table knows it; otherwise the plain symbol stays and
// the on state shows in the colour alone, unless a tint overrides that.
std::string ControlBarButton::drawnSymbol() const {
    if (m_on) {
        const std::string filled = m_symbol + ".fill";
        if (!symbolThemeName(filled).empty())
            return filled;
    }
    return m_symbol;
}

void ControlBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovering) {
        QColor disc = palette().color(QPalette::WindowText);
        disc.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(rect()));
    }
    // Rendered for the screen's pixel ratio but placed in points: (34 - 14) / 2 leaves 10 on each
    // side.
    const QPixmap symbol = symbolPixmap(drawnSymbol(), symbolSide, symbolColor(), devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - symbolSide) / 2.0, (height() - symbolSide) / 2.0), symbol);
}

// Compares squared distances, which needs no root. With centre 17 and radius 17, the point (5, 5)
// gives 144 + 144 = 288 against 289 and hits; (4, 4) gives 338 and misses. The floating-point
// rectangle matters, as an integer one would round the centre to 16.
bool ControlBarButton::hitButton(const QPoint& pos) const {
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    const double radius = side / 2.0;
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

void ControlBarButton::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ControlBarButton::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

ControlBarDivider::ControlBarDivider(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Qt::Orientation ControlBarDivider::barAxis() const {
    // GlassControlBar declares no Q_OBJECT, so qobject_cast cannot be used for it. Only the direct
    // parent is looked at: a divider nested in another widget counts as standing in a row.
    const auto* bar = dynamic_cast<const GlassControlBar*>(parentWidget());
    return bar ? bar->axis() : Qt::Horizontal;
}

// That is 9 by 20 in a row and 20 by 9 in a column, the padding lying along the bar's run.
QSize ControlBarDivider::sizeHint() const {
    // A line across the bar: upright in a row, flat in a column.
    return barAxis() == Qt::Horizontal ? QSize(1 + 2 * kDividerPadding, kDividerLength)
                                       : QSize(kDividerLength, 1 + 2 * kDividerPadding);
}

void ControlBarDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.2f);
    if (barAxis() == Qt::Horizontal)
        painter.fillRect(QRect(kDividerPadding, 0, 1, height()), line);
    else
        painter.fillRect(QRect(0, kDividerPadding, width(), 1), line);
}

GlassControlBar::GlassControlBar(Qt::Orientation axis, QWidget* parent)
    : QWidget(parent), m_axis(axis), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    m_layout->setSpacing(kSpacing);
    m_layout->setAlignment(Qt::AlignCenter);
    // The direction given to the layout above is provisional; this call sets the real one, with
    // the margins and size limits.
    setAxis(axis);
}

void GlassControlBar::setAxis(Qt::Orientation axis) {
    m_axis = axis;
    const bool row = axis == Qt::Horizontal;
    m_layout->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setContentsMargins(row ? kEndPadding : 0, row ? 0 : kEndPadding, row ? kEndPadding : 0,
                                 row ? 0 : kEndPadding);
    // Equal minimum and maximum fix the bar's thickness. The other dimension is reset as well, or
    // the limits of the former axis would remain after a turn.
    if (row) {
        setMinimumSize(0, rowHeight);
        setMaximumSize(QWIDGETSIZE_MAX, rowHeight);
    } else {
        setMinimumSize(columnWidth, 0);
        setMaximumSize(columnWidth, QWIDGETSIZE_MAX);
    }
    // A divider's hint depends on the axis, and layouts cache hints; without this call they would
    // go on using the old shape.
    for (ControlBarDivider* divider : childrenOfType<ControlBarDivider>(this, Qt::FindDirectChildrenOnly))
        divider->updateGeometry();
    update();
}

void GlassControlBar::addItem(QWidget* item) {
    // The bar becomes the item's parent and so its owner, and a divider can then find its axis.
    item->setParent(this);
    m_layout->addWidget(item, 0, Qt::AlignCenter);
}

void GlassControlBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // Half the shorter side makes the ends full half circles: 22 for a row 44 high.
    const double radius = std::min(area.width(), area.height()) / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(area, radius, radius);
    paintPanelBackground(painter, capsule, palette());
}

}  // namespace mirovan
