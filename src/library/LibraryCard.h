#pragma once

#include <QImage>
#include <QPalette>
#include <QRect>

#include "library/model/LibraryItem.h"

class QPainter;

namespace mirovan {

// One project as the grid draws it: a dark panel with the still (or the phone symbol
// while there is none) and the edited length in a badge, and the title and subtitle
// under it, each on one line. The accent border shows while the pointer is over it.
struct LibraryCard {
    static constexpr int kPanelHeight = 170;
    static constexpr int kPanelRadius = 10;
    static constexpr int kStillInset = 6;
    static constexpr int kGap = 8;
    static constexpr int kTextSpacing = 2;

    // Height of a whole card: the panel, the gap and the two lines of text.
    static int height(const QFont& font);
    static QFont titleFont(const QFont& font);
    static QFont subtitleFont(const QFont& font);
    // The length badge's: the subtitle's size in bold, with even digits.
    static QFont badgeFont(const QFont& font);
    // Where the still goes inside the panel: fitted, aspect kept, inset on every side.
    static QRectF stillRect(const QRectF& panel, QSizeF still);

    // Loads what every card draws with (the fonts and their common characters, the
    // placeholder symbol) by drawing them once off screen, so the first paint of a grid
    // costs no more than the next.
    static void prepare(const QFont& font, const QPalette& palette, qreal pixelRatio);

    static void paint(QPainter& painter, const QRect& card, const LibraryItem& item, const QImage* still,
                      bool hovered, const QPalette& palette);
};

}  // namespace mirovan
