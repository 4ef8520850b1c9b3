#include "media/scene/paint/ShrinkPicture.h"

#include <array>
#include <cstdint>
#include <vector>

#include "media/scene/paint/BilinearScale.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

namespace {

// The rows of `picture` after the pair starting at row `top`, or that pair again at its end.
NextRows nextSourceRows(const QImage& picture, int top) {
    const int next = top + 2 + 1 < picture.height() ? top + 2 : top;
    return {reinterpret_cast<const uint32_t*>(picture.constScanLine(next)),
            reinterpret_cast<const uint32_t*>(picture.constScanLine(next + 1))};
}

// The rows of a picture halved `levels` times, each made when first asked for from the
// two rows below it. A shrink asks for rows in order, so each level keeps its last two:
// the halved pictures never exist whole, which saves writing and reading them back and
// the fresh memory a large picture costs per frame.
class HalvedRows {
public:
    HalvedRows(const QImage& source, int levels) : m_source(source), m_halveRows(pixelKernels().halveRows) {
        QSize size = source.size();
        for (int i = 0; i < levels; ++i) {
            size = QSize(size.width() / 2, size.height() / 2);
            m_levels.push_back(Level{size.width(), {std::vector<uint32_t>(std::size_t(size.width())),
                                                    std::vector<uint32_t>(std::size_t(size.width()))}});
        }
        m_size = size;
    }

    QSize size() const { return m_size; }
    const uint32_t* row(int index) { return row(int(m_levels.size()), index); }

private:
    struct Level {
        int width = 0;
        std::array<std::vector<uint32_t>, 2> rows;
        std::array<int, 2> indices{-1, -1};
    };

    const uint32_t* row(int level, int index) {
        if (level == 0)
            return reinterpret_cast<const uint32_t*>(m_source.constScanLine(index));
        Level& halved = m_levels[std::size_t(level - 1)];
        for (std::size_t slot = 0; slot < 2; ++slot) {
            if (halved.indices[slot] == index)
                return halved.rows[slot].data();
        }
        // Rows come in order: the lower index is the one no longer needed.
        const std::size_t slot = halved.indices[0] < halved.indices[1] ? 0 : 1;
        const uint32_t* upper = row(level - 1, 2 * index);
        const uint32_t* lower = row(level - 1, 2 * index + 1);
        m_halveRows(upper, lower, halved.rows[slot].data(), halved.width,
                    level == 1 ? nextSourceRows(m_source, 2 * index) : NextRows{upper, lower});
        halved.indices[slot] = index;
        return halved.rows[slot].data();
    }

    const QImage& m_source;
    const HalveRowsKernel m_halveRows;
    std::vector<Level> m_levels;
    QSize m_size;
};

}  // namespace

QImage halvedPicture(const QImage& image) {
    QImage result(image.width() / 2, image.height() / 2, QImage::Format_ARGB32_Premultiplied);
    halvePicture(image, result);
    return result;
}

void halvePicture(const QImage& image, QImage& target) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    const HalveRowsKernel halveRows = pixelKernels().halveRows;
    for (int y = 0; y < height; ++y)
        halveRows(reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y)),
                  reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y + 1)),
                  reinterpret_cast<uint32_t*>(target.scanLine(y)), width, nextSourceRows(source, 2 * y));
}

QImage shrunkPicture(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    shrinkPicture(image, result);
    return result;
}

void shrinkPicture(const QImage& image, QImage& target) {
    const QSize size = target.size();
    if (image.isNull() || size.isEmpty())
        return;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (size.width() > source.width() || size.height() > source.height()) {
        target = bilinearScaled(source, size, QRect(QPoint(), size));
        return;
    }
    HalvedRows rows(source, halvingsToward(source.size(), size));
    bilinearShrink([&rows](int index) { return rows.row(index); }, rows.size(), size, QRect(QPoint(), size), target);
}

int halvingsToward(QSize source, QSize size) {
    int times = 0;
    for (QSize halved = source; halved.width() / 2 >= size.width() && halved.height() / 2 >= size.height();
         halved = QSize(halved.width() / 2, halved.height() / 2))
        ++times;
    return times;
}

}  // namespace mirovan
