#pragma once

#include <QImage>
#include <QRect>

namespace mirovan::test {

// Mean squared difference between horizontal neighbours in `area` (clipped to the
// picture): how sharp it is. (A blur keeps the sum of plain differences across an edge,
// but spreads it out.)
inline double detail(const QImage& image, const QRect& area) {
    double sum = 0;
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x < inside.right(); ++x) {
            const double step = qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y));
            sum += step * step;
            ++count;
        }
    return count ? sum / count : 0;
}

}  // namespace mirovan::test
