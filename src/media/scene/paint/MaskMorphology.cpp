#include "media/scene/paint/MaskMorphology.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <opencv2/imgproc.hpp>

namespace mirovan {

namespace {

// Up to this radius a disc-shaped kernel grows a mask faster than a distance transform:
// the kernel's cost grows with its area, the transform's only with the mask's.
constexpr double kLargestDiscRadius = 4;

cv::Mat matOf(uchar* bits, const QImage& mask, const QRect& area) {
    cv::Mat whole(mask.height(), mask.width(), CV_8U, bits, size_t(mask.bytesPerLine()));
    return whole(cv::Rect(area.x(), area.y(), area.width(), area.height()));
}

cv::Mat matOf(QImage& mask, const QRect& area) { return matOf(mask.bits(), mask, area); }

// Read only: the mask's own pixels, never copied.
cv::Mat constMatOf(const QImage& mask, const QRect& area) {
    return matOf(const_cast<uchar*>(mask.constBits()), mask, area);
}

// `covered` widened by `margin` pixels, within the mask.
QRect widened(const QRect& covered, int margin, const QImage& mask) {
    return covered.adjusted(-margin, -margin, margin, margin).intersected(mask.rect());
}

// Every pixel of `within` no further than `radius` from an inside one, centre to centre.
cv::Mat reachedByDistance(const cv::Mat& within, double radius) {
    cv::Mat outside, distance;
    cv::threshold(within, outside, 127, 255, cv::THRESH_BINARY_INV);
    cv::distanceTransform(outside, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
    return distance <= radius;
}

// The same pixels, as the inside ones widened by a disc of the offsets within the radius.
cv::Mat reachedByDisc(const cv::Mat& within, double radius) {
    const int reach = int(std::floor(radius));
    cv::Mat disc(2 * reach + 1, 2 * reach + 1, CV_8U);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            disc.at<uint8_t>(dy + reach, dx + reach) = dx * dx + dy * dy <= radius * radius ? 1 : 0;
    cv::Mat inside, reached;
    cv::threshold(within, inside, 127, 255, cv::THRESH_BINARY);
    cv::dilate(inside, reached, disc, {-1, -1}, 1, cv::BORDER_CONSTANT, 0);
    return reached;
}

QImage grown(const QImage& mask, double radius, QRect& covered, bool byDisc) {
    if (!(radius > 0) || covered.isEmpty())
        return mask;
    covered = widened(covered, int(std::ceil(radius)), mask);
    // One pixel more, so that the distances start from outside pixels.
    const QRect area = widened(covered, 1, mask);
    QImage result = mask;
    cv::Mat within = matOf(result, area);
    within.setTo(255, byDisc ? reachedByDisc(within, radius) : reachedByDistance(within, radius));
    return result;
}

}  // namespace

QImage maskToAlpha(const QImage& shape) {
    QImage mask(shape.size(), QImage::Format_Alpha8);
    for (int y = 0; y < shape.height(); ++y)
        std::copy_n(shape.constScanLine(y), shape.width(), mask.scanLine(y));
    return mask;
}

QImage dilatedMask(const QImage& mask, double radius, QRect& covered) {
    return grown(mask, radius, covered, radius <= kLargestDiscRadius);
}

QImage dilatedMaskByDistance(const QImage& mask, double radius, QRect& covered) {
    return grown(mask, radius, covered, false);
}

QImage dilatedMaskByDisc(const QImage& mask, double radius, QRect& covered) {
    return grown(mask, radius, covered, true);
}

QImage blurredMask(const QImage& mask, double sigma, QRect& covered) {
    if (!(sigma > 0) || covered.isEmpty())
        return mask;
    covered = widened(covered, int(std::ceil(3 * sigma)) + 1, mask);
    QImage blurred(mask.size(), QImage::Format_Alpha8);
    blurred.fill(0);
    cv::GaussianBlur(constMatOf(mask, covered), matOf(blurred, covered), {0, 0}, sigma, sigma, cv::BORDER_REPLICATE);
    return blurred;
}

QImage featheredMask(const QImage& mask, double radius, QRect& covered) {
    return blurredMask(dilatedMask(mask, radius, covered), 0.5 * radius, covered);
}

}  // namespace mirovan
