/*
 * Draws a notice as a rounded capsule with a symbol and one line of text. The setters store what
 * paintEvent reads, and sizeHint computes the width from the same paddings that paintEvent draws
 * with, so a change to one calls for the other.
 */
#include "stage/window/StageToast.h"

#include <QPainter>

#include "ui/PanelBackground.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kHorizontalPadding = 14;
constexpr int kVerticalPadding = 8;
constexpr int kIconSide = 14;
constexpr int kSpacing = 6;

}  // namespace

StageToast::StageToast(std::string symbol, QWidget* parent) : QWidget(parent), m_symbol(std::move(symbol)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont medium = font();
    medium.setWeight(QFont::Medium);
    setFont(medium);
}

void StageToast::setMessage(const QString& message) {
    m_message = message;
    // The size policy is fixed, so the layout takes the size from sizeHint and must be told that
    // it has changed.
    updateGeometry();
    update();
}

void StageToast::setSubdued(bool subdued) {
    m_subdued = subdued;
    update();
}

// With text 100 wide and 17 high and no margins this gives 28 + 14 + 6 + 100 = 148 by 16 + 17 =
// 33. A top margin of 16 makes it 49 high, yet the capsule stays 33, as paintEvent draws inside
// contentsRect().
QSize StageToast::sizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {2 * kHorizontalPadding + kIconSide + kSpacing + metrics.horizontalAdvance(m_message) + margins.left() +
                margins.right(),
            2 * kVerticalPadding + std::max(kIconSide, metrics.height()) + margins.top() + margins.bottom()};
}

void StageToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = contentsRect();
    const QRectF capsule(area);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    paintPanelBackground(painter, shape, palette());
    const QColor ink = palette().color(m_subdued ? QPalette::PlaceholderText : QPalette::WindowText);
    painter.drawPixmap(QPoint(area.left() + kHorizontalPadding, area.center().y() - kIconSide / 2),
                       symbolPixmap(m_symbol, kIconSide, ink, devicePixelRatioF()));
    painter.setPen(ink);
    painter.drawText(area.adjusted(kHorizontalPadding + kIconSide + kSpacing, 0, -kHorizontalPadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_message);
}

}  // namespace mirovan
