#include "analysis/smartmask/GrayFrames.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width) {
    if (picture.isNull() || width <= 0)
        return std::nullopt;
    const double exact = double(picture.height()) * width / std::max(1, picture.width());
    const int height = int(std::max(1.0, std::min(std::round(exact), double(1 << 20))));
    const QImage gray = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull())
        return std::nullopt;
    GrayFrame frame{width, height, std::vector<float>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y) {
        const uchar* row = gray.constScanLine(y);
        std::transform(row, row + width, frame.pixels.begin() + std::ptrdiff_t(y) * width,
                       [](uchar b) { return float(b) / 255.0f; });
    }
    return frame;
}

}  // namespace mirovan
