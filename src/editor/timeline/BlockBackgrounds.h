#pragma once

#include <map>
#include <tuple>

#include <QImage>
#include <QRect>

#include "editor/timeline/BlockPainting.h"

namespace mirovan {

// Block backgrounds drawn once per size and look, then copied. A long project seen
// whole puts a thousand blocks in a lane, nearly all of the smallest width, and an
// antialiased rounded rectangle costs some fifty copies of one.
class BlockBackgrounds {
public:
    BlockBackgrounds() = default;
    BlockBackgrounds(const BlockBackgrounds&) = delete;
    BlockBackgrounds& operator=(const BlockBackgrounds&) = delete;

    // BlockPainting::paintBackground at `rect`, whole points so that a copy lands on
    // whole pixels. `pixelRatio` is the painter's, read once per paint: a widget looks
    // it up through its window each time it is asked.
    void paint(QPainter& painter, const QRect& rect, const BlockPainting::Background& look, const QColor& accent,
               double pixelRatio);
    // The picture `paint` copies for a block `size` large.
    const QImage& picture(const QSize& size, const BlockPainting::Background& look, const QColor& accent,
                          double pixelRatio);

private:
    using Key = std::tuple<int, int, double, QRgb, QRgb, int, double>;

    std::map<Key, QImage> m_tiles;
    // The tile asked for last: a lane of many blocks asks for the same one again and again.
    std::map<Key, QImage>::iterator m_last = m_tiles.end();
};

}  // namespace mirovan
