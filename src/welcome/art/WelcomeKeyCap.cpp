/*
 * Measures and draws a key cap; paint() takes its rectangle from size(), so a layout built on
 * size() fits what is drawn, apart from the 1.5 points of travel below.
 */
#include "welcome/art/WelcomeKeyCap.h"

#include <QPainter>

#include <algorithm>

#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

QFont capFont() { return artFont(13, QFont::DemiBold); }

}  // namespace

QSizeF WelcomeKeyCap::size(const QString& label) {
    // Padding is added after the minimum is applied, so a longer label whose text is 20 wide gives
    // 28 + 12 = 40.
    const double padding = label.size() > 1 ? 12 : 0;
    const QSizeF text = artTextSize(capFont(), label);
    return {std::max(kMinimumSide, text.width()) + padding, std::max(kMinimumSide, text.height())};
}

void WelcomeKeyCap::paint(QPainter& painter, QPointF topLeft, const QString& label, bool isPressed, double depth,
                          const WelcomeTheme& theme, const QColor& foreground) {
    // Face and side offsets add up to kTravel: at depth 0.5 each is 0.75, so the side's bottom
    // stays still.
    const QRectF cap(topLeft + QPointF(0, kTravel * depth), size(label));
    const QPainterPath face = roundedRect(cap, 7);
    // The key's side: a hard shadow that shrinks to nothing as the key goes down.
    painter.fillPath(face.translated(0, kTravel * (1 - depth)), theme.keyEdge);
    painter.fillPath(face, theme.key);
    if (isPressed)
        strokeInside(painter, cap, 7, WelcomeTheme::accent(), 1.5);
    else
        strokeInside(painter, cap, 7, theme.hair, 0.5);
    painter.save();
    painter.setFont(capFont());
    painter.setPen(foreground);
    painter.drawText(cap, Qt::AlignCenter, label);
    painter.restore();
}

}  // namespace mirovan
