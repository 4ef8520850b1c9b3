/*
 * Turns a smart mask's cells into an outline path or a tinted highlight picture. Both functions
 * that take cells wrap them as a one-frame mask, render it at the frame's size and ask
 * SmartMaskOutline for a rounded rectangle. When there is one it replaces the mask's own edge;
 * otherwise the outline is traced from the bitmap and the highlight uses the refined mask. The
 * tinting is done in maskHighlightImage, which maskShapeBitmap also uses for a plain shape.
 */
#include "media/scene/SmartMaskHighlight.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "media/scene/SmartMaskShape.h"
#include "model/mask/SmartMaskOutline.h"

namespace mirovan {

namespace {

// The tolerance is a share of the shrunk mask's longer side: at 512 pixels the polygon may stray
// about 1 pixel from the contour.
constexpr double kContourEpsilon = 0.002;
constexpr int kContourSide = 512;
constexpr int kRingWidth = 3;

// A single stored frame of the given cells, for the shape functions.
SmartMaskFrames singleFrame(std::span<const uint8_t> cells, int side, const Rect& region) {
    SmartMaskFrames frames;
    frames.side = side;
    frames.times = {0};
    // Surplus cells are dropped and missing ones become 0, so the frame holds exactly side times
    // side: 4000 cells at side 64 get 96 zeros.
    frames.pixels.assign(cells.begin(), cells.begin() + std::ptrdiff_t(std::min(cells.size(), size_t(side) * side)));
    frames.pixels.resize(size_t(side) * side, 0);
    frames.regions = {region};
    return frames;
}

}  // namespace

std::optional<QPainterPath> smartMaskOutline(std::span<const uint8_t> cells, int side, const QImage& frame,
                                             const Rect& region) {
    FrameBitmap bitmap = renderSmartMaskAtFrameSize(singleFrame(cells, side, region), 0, frame);
    if (bitmap.bytes.empty())
        return std::nullopt;
    if (auto outline = SmartMaskOutline::fromMask(bitmap.bytes, bitmap.width, bitmap.height, false)) {
        const Rect& r = outline->rect;
        // The radius is a fraction of the width, so the vertical one is rescaled to the height. At
        // 1920 by 1080 a radius of 0.05 is 96 pixels across and, as 0.0889 of the height, 96
        // pixels down.
        const double aspect = double(bitmap.width) / std::max(bitmap.height, 1);
        QPainterPath path;
        path.addRoundedRect(QRectF(r.minX(), r.minY(), r.width(), r.height()),
                            std::min(r.width() / 2, outline->radius), std::min(r.height() / 2, outline->radius * aspect));
        return path;
    }
    // The matrix borrows the bitmap's bytes, so `bitmap` must outlive it.
    cv::Mat mask(bitmap.height, bitmap.width, CV_8U, bitmap.bytes.data());
    // Shrinks only, to limit the tracing work: 1920 by 1080 becomes 512 by 288.
    const double scale = std::min(1.0, double(kContourSide) / std::max(bitmap.width, bitmap.height));
    cv::Mat small;
    cv::resize(mask, small, {}, scale, scale, cv::INTER_AREA);
    // Area averaging leaves gray edges; this makes them 0 or 255 again.
    cv::threshold(small, small, 127, 255, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> contours;
    // Only outer contours are taken, so holes in the mask do not show in the path.
    cv::findContours(small, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty())
        return std::nullopt;
    const double epsilon = kContourEpsilon * std::max(small.cols, small.rows);
    QPainterPath path;
    for (const auto& contour : contours) {
        std::vector<cv::Point> polygon;
        cv::approxPolyDP(contour, polygon, epsilon, true);
        // Fewer than three points enclose no area.
        if (polygon.size() < 3)
            continue;
        QPolygonF normalised;
        for (const cv::Point& p : polygon)
            normalised << QPointF(double(p.x) / small.cols, double(p.y) / small.rows);
        // addPolygon does not close the shape, so the first point is repeated.
        normalised << normalised.front();
        path.addPolygon(normalised);
    }
    return path;
}

QImage maskHighlightImage(const QImage& mask, const QRect& rect) {
    QImage highlight(rect.size(), QImage::Format_ARGB32_Premultiplied);
    highlight.fill(Qt::transparent);
    if (highlight.isNull() || mask.isNull())
        return highlight;
    QImage gray = mask.convertToFormat(QImage::Format_Grayscale8);
    // `rect` may reach past the mask; that part stays clear. A rect from x -10, 100 wide, over a
    // mask 60 wide keeps columns 0 to 59 and draws them from column 10 of the result.
    QRect area = rect.intersected(gray.rect());
    if (area.isEmpty())
        return highlight;
    cv::Mat inside(gray.height(), gray.width(), CV_8U, gray.bits(), size_t(gray.bytesPerLine()));
    cv::Mat hard, grown;
    cv::threshold(inside(cv::Rect(area.x(), area.y(), area.width(), area.height())), hard, 127, 255,
                  cv::THRESH_BINARY);
    // The 7 by 7 ellipse grows the shape by 3 pixels on each side. It sees only the cut-out area,
    // so mask pixels beyond `rect` add no ring.
    cv::dilate(hard, grown,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kRingWidth + 1, 2 * kRingWidth + 1}));
    const QColor tint = QColor::fromRgbF(0.35f, 0.6f, 1.0f, 0.32f);
    // Pixels are written directly, so the tint must already be premultiplied like the image.
    const QRgb tintPixel = qPremultiply(tint.rgba());
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 0; y < area.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(highlight.scanLine(area.y() - rect.y() + y)) + (area.x() - rect.x());
        const uchar* in = hard.ptr<uchar>(y);
        const uchar* ring = grown.ptr<uchar>(y);
        // `grown` includes the shape itself, so `in` is tested first and white is left for the
        // rim.
        for (int x = 0; x < area.width(); ++x)
            out[x] = in[x] ? tintPixel : ring[x] ? white : 0;
    }
    return highlight;
}

QImage smartMaskHighlight(std::span<const uint8_t> cells, int side, const QImage& frame, const Rect& region) {
    SmartMaskFrames single = singleFrame(cells, side, region);
    FrameBitmap bitmap = renderSmartMaskAtFrameSize(single, 0, frame);
    const QRect whole = frame.rect();
    if (auto outline = SmartMaskOutline::fromMask(bitmap.bytes, bitmap.width, bitmap.height, false)) {
        const Rect& r = outline->rect;
        // Scales the outline's fractions to frame pixels.
        QRectF pixels(r.minX() * frame.width(), r.minY() * frame.height(), r.width() * frame.width(),
                      r.height() * frame.height());
        return maskHighlightImage(roundedRectMaskImage(frame.width(), frame.height(), pixels,
                                                       frame.width() * outline->radius),
                                  whole);
    }
    return maskHighlightImage(smartMaskRefine(single.cellsOf(0), side, frame, region), whole);
}

QImage maskShapeBitmap(const Rect& rect, double aspect, double roundness) {
    // The width is fixed at 1000, so aspect 2 gives height 500. The floor of 0.01 prevents a
    // division by zero and caps the height at 100000.
    const int height = int(std::lround(1000 / std::max(0.01, aspect)));
    QRectF r(rect.minX() * 1000, rect.minY() * height, rect.width() * 1000, rect.height() * height);
    // Roundness is a share of the shorter side: a 400 by 200 rectangle at 0.5 gets radius 100.
    QImage mask = roundedRectMaskImage(1000, height, r, roundness * std::min(r.width(), r.height()));
    return maskHighlightImage(mask, QRect(0, 0, 1000, height));
}

}  // namespace mirovan
