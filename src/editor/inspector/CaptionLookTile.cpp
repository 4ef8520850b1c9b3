/*
 * Paints one selectable tile of the caption looks: a gradient card with a sample on it and the
 * look's name below. The look is fixed at construction, and only the selected flag changes later,
 * which asks for a repaint. Clicks are left to the button base class, and the owner decides which
 * tile is selected. The card is 38 pixels high, and the size hint and the painting both count on
 * that height plus a gap of 4.
 */
#include "editor/inspector/CaptionLookTile.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/InspectorStyle.h"

namespace mirovan {
namespace {

// Sizes are in pixels, not points, so the sample keeps its proportion to the card, whose height is
// in pixels too.
QFont sampleFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Padded text on a rounded box, centred at `centre`.
void drawBoxedText(QPainter& painter, QPointF centre, const QString& text, const QFont& font, const QColor& textColor,
                   const QColor& boxColor) {
    const QFontMetricsF metrics(font);
    // The padding is 5 pixels left and right and 1 above and below. Text 16 wide and 13 high gives
    // a 26 by 15 box, which around a centre of (24, 19) starts at (11, 11.5).
    const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 2);
    const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    painter.fillPath(path, boxColor);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawSample(QPainter& painter, CaptionLook look, const QRectF& card) {
    const QString aa = QStringLiteral("Aa");
    switch (look) {
    case CaptionLook::box:
        drawBoxedText(painter, card.center(), aa, sampleFont(11, QFont::DemiBold), Qt::white, QColor(0, 0, 0, 158));
        return;
    case CaptionLook::light:
        drawBoxedText(painter, card.center(), aa, sampleFont(11, QFont::DemiBold), Qt::black, QColor(255, 255, 255, 240));
        return;
    case CaptionLook::outline: {
        painter.setFont(sampleFont(13, QFont::Black));
        // The outline is made from two black copies shifted one pixel along a diagonal. The white
        // copy must come last, or the black ones would cover it.
        const std::pair<QPointF, QColor> layers[] = {
            {{1, 1}, Qt::black}, {{-1, -1}, Qt::black}, {{0, 0}, Qt::white}};
        for (const auto& [shift, color] : layers) {
            painter.setPen(color);
            painter.drawText(card.translated(shift), Qt::AlignCenter, aa);
        }
        return;
    }
    case CaptionLook::shadow:
        painter.setFont(sampleFont(12, QFont::DemiBold));
        painter.setPen(QColor(0, 0, 0, 204));
        // The shadow is the same text one pixel lower, drawn first so that the white text lies
        // over it.
        painter.drawText(card.translated(0, 1), Qt::AlignCenter, aa);
        painter.setPen(Qt::white);
        painter.drawText(card, Qt::AlignCenter, aa);
        return;
    case CaptionLook::karaoke: {
        const QFont font = sampleFont(11, QFont::Black);
        const QFontMetricsF metrics(font);
        // The two letters have different colours, so each is drawn and measured on its own, with 2
        // pixels between them and 5 at either end. With "A" 8 wide and "a" 6 wide, the box is 26
        // wide, "A" starts at 5 and "a" at 15.
        const double a = metrics.horizontalAdvance(QStringLiteral("A"));
        const double width = a + 2 + metrics.horizontalAdvance(QStringLiteral("a")) + 10;
        const QRectF box(card.center().x() - width / 2, card.center().y() - (metrics.height() + 2) / 2, width,
                         metrics.height() + 2);
        QPainterPath path;
        path.addRoundedRect(box, 4, 4);
        painter.fillPath(path, QColor(0, 0, 0, 140));
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(1.0f, 0.84f, 0.20f));
        // Drawing at a point places the baseline, not the top, so the ascent is added below the 1
        // pixel of padding.
        painter.drawText(QPointF(box.left() + 5, box.top() + 1 + metrics.ascent()), QStringLiteral("A"));
        painter.setPen(Qt::white);
        painter.drawText(QPointF(box.left() + 5 + a + 2, box.top() + 1 + metrics.ascent()), QStringLiteral("a"));
        return;
    }
    }
}

}  // namespace

CaptionLookTile::CaptionLookTile(CaptionLook look, QWidget* parent) : QAbstractButton(parent), m_look(look) {
    setAccessibleName(name(look));
    setText(name(look));
    setFocusPolicy(Qt::TabFocus);
}

// The shown names differ from the enumerators for two looks: outline reads "Bold" and shadow reads
// "Clean". A value outside the enumerators gives an empty name.
QString CaptionLookTile::name(CaptionLook look) {
    switch (look) {
    case CaptionLook::box: return QStringLiteral("Box");
    case CaptionLook::light: return QStringLiteral("Light");
    case CaptionLook::outline: return QStringLiteral("Bold");
    case CaptionLook::shadow: return QStringLiteral("Clean");
    case CaptionLook::karaoke: return QStringLiteral("Karaoke");
    }
    return {};
}

void CaptionLookTile::setSelected(bool selected) {
    // The style section calls this for every tile on each refresh, so an unchanged flag must not
    // cause a repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize CaptionLookTile::sizeHint() const { return {48, 38 + 4 + QFontMetrics(captionFont()).height()}; }

void CaptionLookTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, width(), 38);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor::fromRgbF(0.42f, 0.42f, 0.42f));
    fill.setColorAt(1, QColor::fromRgbF(0.22f, 0.22f, 0.22f));
    QPainterPath shape;
    shape.addRoundedRect(card, 7, 7);
    painter.fillPath(shape, fill);
    drawSample(painter, m_look, card);
    if (m_selected) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // A pen 2 wide reaches 1 pixel to each side of its path. Moving the path in by 1 keeps the
        // border on the card, and the radius drops from 7 to 6 to follow its corners.
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), 6, 6);
    }
    painter.setFont(captionFont());
    painter.setPen(palette().color(m_selected ? QPalette::WindowText : QPalette::PlaceholderText));
    painter.drawText(QRectF(0, 42, width(), height() - 42), Qt::AlignHCenter | Qt::AlignTop, name(m_look));
}

}  // namespace mirovan
