#include "media/scene/SmartMaskShape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "media/scene/paint/MaskMorphology.h"
#include "media/scene/paint/ShapeBounds.h"
#include "model/mask/SmartMaskStore.h"

namespace mirovan {

namespace {

// A usable region: a zero, negative or NaN one is the whole frame, never divided by.
Rect usableRegion(const Rect& region) {
    bool finite = std::isfinite(region.minX()) && std::isfinite(region.minY()) && std::isfinite(region.width()) &&
                  std::isfinite(region.height());
    return finite && region.width() > 0 && region.height() > 0 ? region : Rect{{0, 0}, {1, 1}};
}

cv::Mat grayOf(const QImage& frame, const cv::Rect& area) {
    QImage rgb = frame.format() == QImage::Format_ARGB32_Premultiplied || frame.format() == QImage::Format_RGB32 ||
                         frame.format() == QImage::Format_ARGB32
                     ? frame
                     : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cv::Mat whole(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()), size_t(rgb.bytesPerLine()));
    cv::Mat gray;
    cv::cvtColor(whole(area), gray, cv::COLOR_BGRA2GRAY);
    return gray;
}

// The guided filter over a one-channel guide (He, Sun and Tang): `input` smoothed where
// `guide` is flat and kept sharp along its edges, each window (2·radius + 1)² pixels,
// reflected at the borders. Written on the box filter rather than taken from OpenCV's
// contributed modules, which bring its image-file stack (about seventy shared libraries)
// into every start of the program.
cv::Mat guidedFilter(const cv::Mat& guide, const cv::Mat& input, int radius, double epsilon) {
    const cv::Size window(2 * radius + 1, 2 * radius + 1);
    const auto mean = [&](const cv::Mat& values) {
        cv::Mat averaged;
        cv::boxFilter(values, averaged, CV_32F, window, {-1, -1}, true, cv::BORDER_REFLECT);
        return averaged;
    };
    cv::Mat g, p;
    guide.convertTo(g, CV_32F);
    input.convertTo(p, CV_32F);
    const cv::Mat meanGuide = mean(g);
    const cv::Mat meanInput = mean(p);
    // Per window, the line input ≈ a · guide + b that fits best, its slope damped by epsilon.
    const cv::Mat variance = mean(g.mul(g)) - meanGuide.mul(meanGuide) + epsilon;
    cv::Mat inverse;
    cv::divide(1.0, variance, inverse);
    const cv::Mat a = inverse.mul(mean(g.mul(p)) - meanInput.mul(meanGuide));
    const cv::Mat b = meanInput - a.mul(meanGuide);
    // Each pixel takes the mean of the lines of the windows that hold it.
    const cv::Mat filtered = mean(b) + mean(a).mul(g);
    cv::Mat result;
    filtered.convertTo(result, input.type());
    return result;
}

}  // namespace

QImage smartMaskRefine(std::span<const uint8_t> cells, int side, const QImage& frame, const Rect& givenRegion) {
    const int width = frame.width(), height = frame.height();
    QImage result(width, height, QImage::Format_Grayscale8);
    result.fill(0);
    if (width <= 0 || height <= 0 || side <= 0 || cells.size() < size_t(side) * size_t(side))
        return result;
    const Rect region = usableRegion(givenRegion);
    const double cell = std::max(0.5, std::min(region.height() * height, region.width() * width) / side);

    // The grid's hard mask, shrunk and grown by one cell where it is cheap: on the grid.
    cv::Mat grid(side, side, CV_8U, const_cast<uint8_t*>(cells.data()));
    cv::Mat hard, inner, outer;
    cv::threshold(grid, hard, 127, 255, cv::THRESH_BINARY);
    if (cv::countNonZero(hard) == 0)
        return result;
    cv::Mat cross = cv::getStructuringElement(cv::MORPH_CROSS, {3, 3});
    cv::erode(hard, inner, cross, {-1, -1}, 1, cv::BORDER_CONSTANT, 0);
    cv::dilate(hard, outer, cross);

    // The region in frame pixels, and the part of it the grown mask can reach.
    const double rx = region.minX() * width, ry = region.minY() * height;
    const double rw = region.width() * width, rh = region.height() * height;
    cv::Rect grown = cv::boundingRect(outer);
    const double margin = 3 * 0.9 * cell + 2;
    int x0 = std::max(0, int(std::floor(rx + grown.x * rw / side - margin)));
    int y0 = std::max(0, int(std::floor(ry + grown.y * rh / side - margin)));
    int x1 = std::min(width, int(std::ceil(rx + (grown.x + grown.width) * rw / side + margin)));
    int y1 = std::min(height, int(std::ceil(ry + (grown.y + grown.height) * rh / side + margin)));
    if (x1 <= x0 || y1 <= y0)
        return result;
    const cv::Rect area(x0, y0, x1 - x0, y1 - y0);

    // Grid to area pixels: each pixel centre samples the grid linearly.
    cv::Mat toArea = (cv::Mat_<double>(2, 3) << rw / side, 0, rx - x0 + 0.5 * rw / side - 0.5, 0, rh / side,
                      ry - y0 + 0.5 * rh / side - 0.5);
    cv::Mat coarse, innerArea, outerArea;
    cv::warpAffine(grid, coarse, toArea, area.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    cv::warpAffine(inner, innerArea, toArea, area.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT, 0);
    cv::warpAffine(outer, outerArea, toArea, area.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT, 0);

    // The guided filter at quarter scale, the picture as its guide.
    cv::Size quarter(std::max(1, area.width / 4), std::max(1, area.height / 4));
    cv::Mat smallMask, smallGuide;
    cv::resize(coarse, smallMask, quarter, 0, 0, cv::INTER_AREA);
    cv::resize(grayOf(frame, area), smallGuide, quarter, 0, 0, cv::INTER_AREA);
    const int radius = std::max(1, int(std::lround(3.2 * cell / 4)));
    const cv::Mat guided = guidedFilter(smallGuide, smallMask, radius, 0.001 * 255 * 255);
    cv::Mat guidedArea;
    cv::resize(guided, guidedArea, area.size(), 0, 0, cv::INTER_LINEAR);
    cv::threshold(guidedArea, guidedArea, 127, 255, cv::THRESH_BINARY);

    // Inside the shrunk mask stays inside, outside the grown one stays outside.
    cv::Mat shaped = (guidedArea & outerArea) | innerArea;
    cv::GaussianBlur(shaped, shaped, {0, 0}, 0.9 * cell);
    cv::Mat out(height, width, CV_8U, result.bits(), size_t(result.bytesPerLine()));
    cv::threshold(shaped, out(area), 127, 255, cv::THRESH_BINARY);
    return result;
}

FrameBitmap renderSmartMaskAtFrameSize(const SmartMaskFrames& frames, size_t index, const QImage& frame) {
    QImage scaled = frame.height() > 1 && frame.height() > 1000
                        ? frame.scaled(std::max(1, int(std::ceil(frame.width() * 1000.0 / frame.height() - 1e-9))), 1000,
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        : frame;
    FrameBitmap bitmap{{}, scaled.width(), scaled.height()};
    if (index >= frames.frameCount() || scaled.isNull())
        return bitmap;
    QImage mask = smartMaskRefine(frames.cellsOf(index), int(frames.side), scaled, frames.regionOf(index));
    bitmap.bytes.resize(size_t(bitmap.width) * size_t(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y)
        std::copy_n(mask.constScanLine(y), bitmap.width, bitmap.bytes.data() + size_t(y) * size_t(bitmap.width));
    return bitmap;
}

QImage roundedRectMaskImage(int width, int height, const QRectF& rect, double radius) {
    QImage mask(std::max(width, 0), std::max(height, 0), QImage::Format_Grayscale8);
    mask.fill(0);
    if (mask.isNull())
        return mask;
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    painter.drawRoundedRect(rect, r, r);
    return mask;
}

SmartMaskShape smartMaskShape(const SmartMaskFrames& frames, size_t index, const QImage& frame, double time) {
    const int width = frame.width(), height = frame.height();
    if (auto shown = frames.frameIndex(time)) {
        if (auto outline = frames.outlineOf(*shown)) {
            const Rect& r = outline->rect;
            QRectF pixels(r.minX() * width, r.minY() * height, r.width() * width, r.height() * height);
            return {roundedRectMaskImage(width, height, pixels, width * outline->radius), true};
        }
    }
    if (index >= frames.frameCount()) {
        QImage empty(width, height, QImage::Format_Grayscale8);
        empty.fill(0);
        return {empty, false};
    }
    return {smartMaskRefine(frames.cellsOf(index), int(frames.side), frame, frames.regionOf(index)), false};
}

SmartMaskImages smartMaskImages(const SmartMaskFrames& frames, size_t index, const QImage& frame, double time) {
    SmartMaskShape shape = smartMaskShape(frames, index, frame, time);
    const double cell = frame.width() / double(std::max<int64_t>(1, frames.side));
    const double grow = shape.isOutline ? 1 : 0.5 * cell;
    const double sigma = shape.isOutline ? 0.6 : 0.35 * cell;
    QRect covered = shapeBounds(shape.mask);
    QImage hard = dilatedMask(maskToAlpha(shape.mask), grow, covered);
    QImage soft = blurredMask(hard, sigma, covered);
    return {std::move(shape.mask), std::move(hard), std::move(soft), shape.isOutline, covered};
}

void shapeFollowedMasks(std::vector<ScheduledMask>& masks, const QImage& video, double videoTime,
                        const std::filesystem::path& bundle, const std::function<uint64_t()>& largestFrameCount) {
    std::vector<ScheduledMask> shown;
    shown.reserve(masks.size());
    for (ScheduledMask& scheduled : masks) {
        if (scheduled.region.shapeFile) {
            if (auto frames = SmartMaskStore::shared().frames(*scheduled.region.shapeFile, bundle, largestFrameCount)) {
                const auto index = frames->frameIndex(videoTime);
                // No analysed frame near this time: the mask sits this frame out. An empty
                // shape would be wrong for a highlight, which dims all its shape leaves out.
                if (!index)
                    continue;
                scheduled.followed = smartMaskImages(*frames, *index, video, videoTime);
            }
        }
        shown.push_back(std::move(scheduled));
    }
    masks = std::move(shown);
}

}  // namespace mirovan
