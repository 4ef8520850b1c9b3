#include "editor/timeline/BlockBackgrounds.h"

#include "editor/timeline/PaintedPicture.h"

namespace mirovan {

namespace {

// Enough for every width a lane shows at once; a zoom that changes them all starts over.
constexpr std::size_t kMostTiles = 256;

}  // namespace

void BlockBackgrounds::paint(QPainter& painter, const QRect& rect, const BlockPainting::Background& look,
                             const QColor& accent, double ratio) {
    const int flags = int(look.isSelected) | int(look.isHovering) << 1 | int(look.isDashed) << 2 |
                      int(look.isSolidWhenSelected) << 3;
    const Key key{rect.width(), rect.height(), ratio, look.color.rgba(), accent.rgba(), flags, look.cornerRadius};
    auto found = m_tiles.find(key);
    if (found == m_tiles.end()) {
        if (m_tiles.size() >= kMostTiles)
            m_tiles.clear();
        QImage tile = paintedPicture(rect.size(), ratio, [&](QPainter& tilePainter) {
            BlockPainting::paintBackground(tilePainter, QRectF(QPointF(), QSizeF(rect.size())), look, accent);
        });
        found = m_tiles.emplace(key, std::move(tile)).first;
    }
    painter.drawImage(rect.topLeft(), found->second);
}

}  // namespace mirovan
