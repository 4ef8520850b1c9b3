/*
 * Draws a small capsule with an eye icon and a caption. sizeHint() and paintEvent() take the
 * icon's side from the same font metrics and must keep using the same paddings, or the text no
 * longer fits.
 */
#include "ui/ViewOnlyBadge.h"

#include <QPainter>

#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kHorizontalPadding = 6;
constexpr int kVerticalPadding = 2;
constexpr int kIconGap = 4;

}  // namespace

ViewOnlyBadge::ViewOnlyBadge(QWidget* parent) : QWidget(parent) {
    QFont caption = font();
    // Scales the inherited size by 11/13, so 13 points become 11.
    caption.setPointSizeF(caption.pointSizeF() * 11.0 / 13.0);
    caption.setWeight(QFont::DemiBold);
    setFont(caption);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QSize ViewOnlyBadge::sizeHint() const {
    const QFontMetrics metrics(font());
    const int icon = metrics.height();
    // With a font height of 16 this is the text width plus 32, by 20 high.
    return {kHorizontalPadding + icon + kIconGap + metrics.horizontalAdvance(text()) + kHorizontalPadding,
            kVerticalPadding + metrics.height() + kVerticalPadding};
}

void ViewOnlyBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QColor fill = orange();
    fill.setAlphaF(0.15f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height turns the ends into half circles.
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);

    const QFontMetrics metrics(font());
    const int icon = metrics.height();
    const QPixmap eye = symbolPixmap("eye", icon, orange(), devicePixelRatioF());
    painter.drawPixmap(QPoint(kHorizontalPadding, (height() - icon) / 2), eye);
    painter.setPen(orange());
    // The rectangle reaches past the widget's right edge, which does not shift left-aligned text.
    painter.drawText(QRect(kHorizontalPadding + icon + kIconGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

}  // namespace mirovan
