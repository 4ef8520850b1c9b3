#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace mirovan {

// One way of labelling a block: its symbol, a text and a trailing symbol, each optional,
// in a row. The symbols are drawn icons, so they never depend on what the fonts hold.
struct BlockLabel {
    std::string symbol;
    QString text;
    std::string trailingSymbol;
    double spacing = 4;

    // The symbols stand as tall as the text; the trailing one a little smaller.
    static constexpr double kTrailingSide = 10;
    static constexpr double kTrailingOpacity = 0.8;

    bool isEmpty() const { return symbol.empty() && text.isEmpty() && trailingSymbol.empty(); }
    double width(const QFont& font) const;
    // Drawn from the left of `area`, centred on it vertically.
    void paint(QPainter& painter, const QRectF& area, const QColor& color, qreal pixelRatio) const;

    // `symbol` and as much of `text` as fits `width`, cut with an ellipsis; none when
    // fewer than three of its characters would show.
    static std::optional<BlockLabel> elidedToFit(const QFont& font, const std::string& symbol, const QString& text,
                                                 double spacing, double width);

    // The first of `alternatives` that fits `width` with `padding` on both sides; an
    // empty label when none does.
    static BlockLabel firstThatFits(const QFont& font, const std::vector<BlockLabel>& alternatives, double width,
                                    double padding);
};

}  // namespace mirovan
