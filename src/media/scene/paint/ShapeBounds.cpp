#include "media/scene/paint/ShapeBounds.h"

#include <algorithm>

namespace mirovan {

QRect shapeBounds(const QImage& shape) {
    int top = shape.height(), bottom = -1, left = shape.width(), right = -1;
    for (int y = 0; y < shape.height(); ++y) {
        const uchar* row = shape.constScanLine(y);
        int first = 0;
        while (first < shape.width() && row[first] == 0)
            ++first;
        if (first == shape.width())
            continue;
        int last = shape.width() - 1;
        while (row[last] == 0)
            --last;
        top = std::min(top, y), bottom = y;
        left = std::min(left, first), right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace mirovan
