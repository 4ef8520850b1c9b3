/*
 * Scans the shape row by row from both ends, widening the bounds with each row that has a covered
 * pixel.
 */
#include "media/scene/paint/ShapeBounds.h"

#include <algorithm>

namespace mirovan {

QRect shapeBounds(const QImage& shape) {
    const int width = shape.width(), height = shape.height();
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = shape.constScanLine(y);
        int first = 0;
        while (first < width && row[first] == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no lower limit: the pixel at first stops it.
        while (row[last] == 0)
            --last;
        top = std::min(top, y), bottom = y;
        left = std::min(left, first), right = std::max(right, last);
    }
    // Both corners are inclusive: columns 3 to 5 give width 3.
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace mirovan
