/*
 * Caches block backgrounds as images so that equal blocks are painted once and then copied.
 * picture tries the last used tile, then the table, and paints a new tile only when both miss.
 */
#include "editor/timeline/BlockBackgrounds.h"

#include "editor/timeline/PaintedPicture.h"

namespace mirovan {

namespace {

// Enough for every width a lane shows at once; a zoom that changes them all starts over.
constexpr std::size_t kMostTiles = 256;

}  // namespace

void BlockBackgrounds::paint(QPainter& painter, const QRect& rect, const BlockPainting::Background& look,
                             const QColor& accent, double ratio) {
    painter.drawImage(rect.topLeft(), picture(rect.size(), look, accent, ratio));
}

const QImage& BlockBackgrounds::picture(const QSize& size, const BlockPainting::Background& look, const QColor& accent,
                                        double ratio) {
    // Packs the four switches into one number for the key: selected and dashed gives 1 + 4 = 5.
    const int flags = int(look.isSelected) | int(look.isHovering) << 1 | int(look.isDashed) << 2 |
                      int(look.isSolidWhenSelected) << 3;
    const Key key{size.width(), size.height(), ratio, look.color.rgba(), accent.rgba(), flags, look.cornerRadius};
    if (m_last != m_tiles.end() && m_last->first == key)
        return m_last->second;
    m_last = m_tiles.find(key);
    if (m_last == m_tiles.end()) {
        // Clearing ends the life of references returned earlier, so a caller must use its picture
        // before the next call, as paint does.
        if (m_tiles.size() >= kMostTiles)
            m_tiles.clear();
        QImage tile = paintedPicture(size, ratio, [&](QPainter& tilePainter) {
            BlockPainting::paintBackground(tilePainter, QRectF(QPointF(), QSizeF(size)), look, accent);
        });
        m_last = m_tiles.emplace(key, std::move(tile)).first;
    }
    return m_last->second;
}

}  // namespace mirovan
