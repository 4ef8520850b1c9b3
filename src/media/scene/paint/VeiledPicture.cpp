#include "media/scene/paint/VeiledPicture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/ShrinkPicture.h"

namespace mirovan {

namespace {

// Blurs this wide, or less, are worked at full size; wider ones on a copy shrunk as much.
constexpr double kSmallBlur = 4;

}  // namespace

QImage veiledPicture(const QImage& video, QSize size, double blur, double cover) {
    if (video.isNull() || size.isEmpty())
        return {};
    const double shrink = std::max(1.0, blur / kSmallBlur);
    const QSize small(std::max(1, int(std::lround(size.width() / shrink))),
                      std::max(1, int(std::lround(size.height() / shrink))));
    QImage picture = small.width() < video.width() ? shrunkPicture(video, small)
                                                   : video.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The blur's width is a share of the picture, whatever size it is worked at.
    gaussianBlur(picture, 0.95 * blur * picture.width() / size.width());
    if (cover > 0) {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor::fromRgbF(0, 0, 0, float(std::min(cover, 1.0))));
    }
    return picture;
}

}  // namespace mirovan
