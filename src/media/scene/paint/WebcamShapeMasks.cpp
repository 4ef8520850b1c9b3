/*
 * Turns the outline of a webcam shape into an antialiased grey picture and remembers the result.
 * Shapes with a text key are looked up in a map, while the time-dependent bubble shape is looked
 * up in a short queue by size and time. A miss is drawn without holding the lock and then stored
 * under it, so two threads may draw the same mask at once.
 */
#include "media/scene/paint/WebcamShapeMasks.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "media/scene/paint/WebcamBubbleShape.h"

namespace mirovan {

namespace {

// The grey picture of a picture drawn in greys only: its blue channel.
QImage greyOf(const QImage& drawn) {
    QImage grey(drawn.size(), QImage::Format_Grayscale8);
    const int width = drawn.width();
    // The cast needs 32-bit pixels, which the RGB32 picture drawn in mask() has. Rows are fetched
    // one by one because QImage pads each row to a multiple of four bytes.
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = uchar(qBlue(in[x]));
    }
    return grey;
}

// A side of 0.3 rounds to 0 and becomes 1, so the picture never has an empty side.
int pixelSide(double side) { return std::max(1, static_cast<int>(std::lround(side))); }

}  // namespace

WebcamShapeMasks& WebcamShapeMasks::shared() {
    static WebcamShapeMasks masks;
    return masks;
}

std::optional<std::string> WebcamShapeMasks::key(WebcamShape shape, int width, int height, double centerX,
                                                 double centerY) {
    if (shape == WebcamShape::bubble)
        return std::nullopt;
    std::string key = std::string(rawText(shape)) + "-" + std::to_string(width) + "x" + std::to_string(height);
    // The adaptive outline also depends on the bubble's place. Corner values are stored in steps
    // of 1/50: 0.30 gives 15 and 0.304 gives 15.2, also 15, so nearby places share the mask drawn
    // first.
    if (shape == WebcamShape::adaptive) {
        const auto corners = WebcamShapes::adaptiveCorners({centerX, centerY});
        key += "-[";
        for (std::size_t i = 0; i < corners.size(); ++i)
            key += (i ? ", " : "") + std::to_string(std::lround(corners[i] * 50));
        key += "]";
    }
    return key;
}

std::size_t WebcamShapeMasks::size() const {
    std::lock_guard lock(m_lock);
    return m_masks.size();
}

std::optional<QImage> WebcamShapeMasks::mask(WebcamShape shape, double width, double height, double centerX,
                                             double centerY, double time) {
    // Rounding comes before the lookup, so widths of 99.6 and 100.2 share one mask.
    const int w = pixelSide(width);
    const int h = pixelSide(height);
    const auto cacheKey = key(shape, w, h, centerX, centerY);
    const auto sameMoment = [&](const MovingMask& moving) {
        return moving.width == w && moving.height == h && moving.time == time;
    };
    if (cacheKey) {
        std::lock_guard lock(m_lock);
        if (auto found = m_masks.find(*cacheKey); found != m_masks.end())
            return found->second;
    } else if (shape == WebcamShape::bubble) {
        std::lock_guard lock(m_lock);
        if (auto found = std::find_if(m_moving.begin(), m_moving.end(), sameMoment); found != m_moving.end())
            return found->mask;
    }
    const auto path = webcamShapeOutline(shape, QRectF(0, 0, w, h), {centerX, centerY}, time);
    if (!path)
        return std::nullopt;
    // Drawn in 32 bits, which Qt fills on the calling thread: a grey picture goes through
    // its generic blending, which hands the spans of a large shape to other threads.
    QImage drawn(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so everything outside the outline has to be
    // blackened first.
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(*path);
    painter.end();
    const QImage mask = greyOf(drawn);
    std::lock_guard lock(m_lock);
    if (cacheKey) {
        // Clearing drops only the cache's own references. Masks already handed out keep their
        // pixels, because QImage shares its data by reference count.
        if (m_masks.size() > kLimit)
            m_masks.clear();
        m_masks[*cacheKey] = mask;
    } else if (std::none_of(m_moving.begin(), m_moving.end(), sameMoment)) {
        m_moving.push_front({w, h, time, mask});
        if (m_moving.size() > kMovingLimit)
            m_moving.pop_back();
    }
    return mask;
}

}  // namespace mirovan
