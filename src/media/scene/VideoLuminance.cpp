/*
 * Averages the red, green and blue of a pixel box clipped to the picture, then weights the three
 * means into one brightness.
 */
#include "media/scene/VideoLuminance.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

std::optional<double> videoLuminance(const QImage& video, double x, double y) {
    // Written as a negated range test so that a NaN coordinate is refused too.
    if (video.width() <= 0 || video.height() <= 0 || !(x >= 0 && x <= 1) || !(y >= 0 && y <= 1))
        return std::nullopt;
    // Half the box's width: 32 for a picture 1920 pixels wide, and 2 for one of 120 pixels or
    // fewer.
    const double side = std::max(2.0, video.width() / 60.0);
    const double cx = x * video.width();
    const double cy = y * video.height();
    const QRect box = QRectF(cx - side, cy - side, 2 * side, 2 * side).toAlignedRect().intersected(video.rect());
    if (box.isEmpty())
        return std::nullopt;
    double red = 0, green = 0, blue = 0;
    for (int row = box.top(); row <= box.bottom(); ++row)
        for (int column = box.left(); column <= box.right(); ++column) {
            const QRgb pixel = video.pixel(column, row);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    const double count = double(box.width()) * box.height();
    return (0.2126 * red + 0.7152 * green + 0.0722 * blue) / count / 255;
}

}  // namespace mirovan
