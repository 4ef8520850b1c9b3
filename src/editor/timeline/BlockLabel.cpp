/*
 * Measures, draws and picks the labels of blocks. The measuring and the drawing lay the pieces out
 * by the same side, advance and spacing, so a change to one has to be made in the other. The two
 * static functions rely on that measured width to decide what fits.
 */
#include "editor/timeline/BlockLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

// Rounded to a whole number, so the cast to int in paintSymbol loses nothing.
double symbolSide(const QFont& font) { return std::round(QFontMetricsF(font).capHeight() + 3); }

void paintSymbol(QPainter& painter, const std::string& symbol, const QRectF& area, double side, const QColor& color,
                 qreal pixelRatio) {
    const QRectF at(area.left(), area.center().y() - side / 2, side, side);
    painter.drawPixmap(at, symbolPixmap(symbol, int(side), color, pixelRatio), QRectF());
}

}  // namespace

double BlockLabel::width(const QFont& font) const {
    std::vector<double> pieces;
    if (!symbol.empty())
        pieces.push_back(symbolSide(font));
    if (!text.isEmpty())
        pieces.push_back(QFontMetricsF(font).horizontalAdvance(text));
    if (!trailingSymbol.empty())
        pieces.push_back(kTrailingSide);
    double total = 0;
    for (double piece : pieces)
        total += piece;
    // Spacing stands only between pieces: three pieces have two gaps. The empty case is answered
    // first because the unsigned size less one would wrap to a huge number.
    return pieces.empty() ? 0 : total + spacing * double(pieces.size() - 1);
}

void BlockLabel::paint(QPainter& painter, const QRectF& area, const QColor& color, qreal pixelRatio) const {
    const QFont& font = painter.font();
    double x = area.left();
    if (!symbol.empty()) {
        const double side = symbolSide(font);
        paintSymbol(painter, symbol, QRectF(x, area.top(), side, area.height()), side, color, pixelRatio);
        x += side + spacing;
    }
    if (!text.isEmpty()) {
        const double advance = QFontMetricsF(font).horizontalAdvance(text);
        painter.setPen(color);
        // One point more than the measured advance gives the text slack; x moves on by the advance
        // alone.
        painter.drawText(QRectF(x, area.top(), advance + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += advance + spacing;
    }
    if (!trailingSymbol.empty()) {
        painter.save();
        painter.setOpacity(painter.opacity() * kTrailingOpacity);
        paintSymbol(painter, trailingSymbol, QRectF(x, area.top(), kTrailingSide, area.height()), kTrailingSide, color,
                    pixelRatio);
        painter.restore();
    }
}

std::optional<BlockLabel> BlockLabel::elidedToFit(const QFont& font, const std::string& symbol, const QString& text,
                                                  double spacing, double width) {
    constexpr int kFewestShown = 3;
    BlockLabel label{symbol, {}, {}, spacing};
    // What the symbol and the gap after it leave over: a symbol of 10 with spacing 4 in a width of
    // 60 leaves 46 for the text.
    const double room = width - label.width(font) - (symbol.empty() ? 0 : spacing);
    label.text = QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
    // The ellipsis is not counted as a shown character. A text of two characters needs both, and
    // an empty text passes, leaving the symbol alone.
    const qsizetype shown = label.text.endsWith(QChar(0x2026)) ? label.text.size() - 1 : label.text.size();
    if (shown < std::min<qsizetype>(kFewestShown, text.size()))
        return std::nullopt;
    return label;
}

BlockLabel BlockLabel::firstThatFits(const QFont& font, const std::vector<BlockLabel>& alternatives, double width,
                                     double padding) {
    // Order is preference, so callers list the fullest label first. Empty labels are skipped.
    for (const BlockLabel& label : alternatives)
        if (!label.isEmpty() && label.width(font) + 2 * padding <= width)
            return label;
    return {};
}

}  // namespace mirovan
