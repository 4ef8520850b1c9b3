/*
 * Measures and paints one project card: a dark panel with a still or phone symbol, a length badge,
 * and a title and subtitle below. The functions take all they need as arguments, and paint takes
 * its base font from the painter. Height and paint derive their fonts and spacing from the same
 * helpers and constants, so a change to the layout in one has to be made in the other. Prepare can
 * run ahead of the first paint to do the slow first drawing early.
 */
#include "library/LibraryCard.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "library/model/MediaTimeText.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// 28 pt in pixels at 96 dpi.
constexpr int kSymbolSide = 28 * 4 / 3;
// What titles, device labels and lengths are mostly written with.
constexpr char kCommonCharacters[] = "0123456789:,.-() ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz \u00B7";

}  // namespace

QFont LibraryCard::titleFont(const QFont& font) {
    QFont title = font;
    title.setWeight(QFont::DemiBold);
    return title;
}

QFont LibraryCard::subtitleFont(const QFont& font) {
    QFont caption = font;
    // The floor keeps small fonts readable: 10 points give 8.5, while 8 would give 6.8 and is
    // raised to 7. A font sized in pixels reports -1 points and also ends at 7.
    caption.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.85));
    return caption;
}

QFont LibraryCard::badgeFont(const QFont& font) {
    QFont badge = subtitleFont(font);
    badge.setBold(true);
    badge.setStyleHint(QFont::Monospace);
    return badge;
}

// Adds up the same steps that paint walks down, for the same base font. A different font here
// would leave the caption cut off or a gap under it.
int LibraryCard::height(const QFont& font) {
    return kPanelHeight + kGap + QFontMetrics(titleFont(font)).height() + kTextSpacing +
           QFontMetrics(subtitleFont(font)).height();
}

// Fits the still inside the inset panel, centred and with its proportions kept; a small still is
// enlarged too. An empty still or a panel with no room inside the inset gives an empty rectangle,
// which avoids scaling from a zero size.
QRectF LibraryCard::stillRect(const QRectF& panel, QSizeF still) {
    const QRectF area = panel.adjusted(kStillInset, kStillInset, -kStillInset, -kStillInset);
    if (still.isEmpty() || area.isEmpty())
        return {};
    const QSizeF fitted = still.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

// Draws to an image that is thrown away, so that Qt loads the three fonts and renders their common
// glyphs before a card needs them. The symbols are requested with the same side and colour as in
// paint. The pixel ratio should be that of the screen the cards appear on, since glyphs are
// rendered per size.
void LibraryCard::prepare(const QFont& font, const QPalette& palette, qreal pixelRatio) {
    for (const char* symbol : {"smartphone", "iphone"})
        symbolPixmap(symbol, kSymbolSide, palette.color(QPalette::PlaceholderText), pixelRatio);
    const QRect area(0, 0, 256, kPanelHeight);
    // The image is sized in device pixels and then told its ratio, so drawing stays in points: at
    // a ratio of 2 it is 512 pixels wide for an area of 256.
    QImage scratch(area.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(pixelRatio);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    for (const QFont& each : {titleFont(font), subtitleFont(font), badgeFont(font)}) {
        painter.setFont(each);
        painter.drawText(area, Qt::AlignLeft | Qt::TextWordWrap, QString::fromUtf8(kCommonCharacters));
    }
}

void LibraryCard::paint(QPainter& painter, const QRect& card, const LibraryItem& item, const QImage* still,
                        bool hovered, const QPalette& palette) {
    painter.save();
    // Read before any setFont below, as the title, caption and badge fonts are all derived from
    // it.
    const QFont base = painter.font();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF panel(card.left(), card.top(), card.width(), kPanelHeight);
    QPainterPath rounded;
    rounded.addRoundedRect(panel, kPanelRadius, kPanelRadius);
    painter.fillPath(rounded, QColor(0, 0, 0, qRound(255 * 0.85)));

    if (still) {
        // The still is decoded at twice the points it fills.
        const QSizeF points = QSizeF(still->size()) / 2;
        painter.drawImage(stillRect(panel, points), *still);
    } else {
        const QPixmap symbol =
            symbolPixmap(item.meta.isIPhone ? "iphone" : "smartphone", kSymbolSide,
                         palette.color(QPalette::PlaceholderText), painter.device()->devicePixelRatioF());
        // The side is 112 / 3 in integers, so 37; halving it as 2.0 keeps the half point, 18.5,
        // for true centring.
        painter.drawPixmap(QPointF(panel.center().x() - kSymbolSide / 2.0, panel.center().y() - kSymbolSide / 2.0),
                           symbol);
    }

    const QFont badgeFont = LibraryCard::badgeFont(base);
    const QString length = minutesSecondsText(item.editedDuration);
    const QFontMetrics badgeMetrics(badgeFont);
    // The extra 12 and 4 leave 6 points beside the text and 2 above and below it. The badge then
    // sits 6 points from the panel's right and bottom edges.
    const QSizeF badgeSize(badgeMetrics.horizontalAdvance(length) + 12, badgeMetrics.height() + 4);
    const QRectF badge(panel.right() - 6 - badgeSize.width(), panel.bottom() - 6 - badgeSize.height(),
                       badgeSize.width(), badgeSize.height());
    QPainterPath capsule;
    // A radius of half the height turns the short ends into half circles.
    capsule.addRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.fillPath(capsule, QColor(0, 0, 0, qRound(255 * 0.6)));
    painter.setFont(badgeFont);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, length);

    if (hovered) {
        // Inside the panel's edge: a 2 pt line centred 1 pt in.
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(panel.adjusted(1, 1, -1, -1), kPanelRadius - 1, kPanelRadius - 1);
    }

    const QFont title = titleFont(base);
    const QFontMetrics titleMetrics(title);
    const QRect titleLine(card.left(), qRound(panel.bottom()) + kGap, card.width(), titleMetrics.height());
    painter.setFont(title);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(item.title(), Qt::ElideRight, card.width()));
    const QFont caption = subtitleFont(base);
    const QFontMetrics captionMetrics(caption);
    // QRect's bottom is the last row inside the rectangle, one less than top plus height; the 1
    // makes up for that and keeps the total equal to height.
    const QRect captionLine(card.left(), titleLine.bottom() + 1 + kTextSpacing, card.width(), captionMetrics.height());
    painter.setFont(caption);
    painter.setPen(palette.color(QPalette::PlaceholderText));
    painter.drawText(captionLine, Qt::AlignLeft | Qt::AlignVCenter,
                     captionMetrics.elidedText(item.subtitle(), Qt::ElideRight, card.width()));
    // Gives back the caller's font, pen and brush. Without it the next card drawn with this
    // painter would take the caption font as its base, and text would shrink from card to card.
    painter.restore();
}

}  // namespace mirovan
