#include "media/scene/paint/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "media/scene/paint/BilinearScale.h"

namespace mirovan {

namespace {

// Above this sigma the blur runs on a copy scaled down so that the sigma becomes this:
// a picture blurred that much is smooth enough to be scaled back up bilinearly.
constexpr double kLargestDirectSigma = 3;
// What the area-averaging downscale (a box of one small pixel, variance 1/12) and the
// bilinear upscale (a tent of two, variance 1/6) already blur, in small pixels squared.
constexpr double kResamplingVariance = 0.25;

// Radii of three boxes whose succession has the variance of a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma) {
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double mIdeal = (12 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    const int m = static_cast<int>(std::lround(mIdeal));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along a row of `count` pixels, edges repeated.
void boxLine(uint32_t* line, int count, int radius, std::vector<uint32_t>& scratch) {
    scratch.assign(line, line + count);
    const auto at = [&](int i) { return scratch[std::clamp(i, 0, count - 1)]; };
    const uint32_t width = 2 * radius + 1;
    std::array<uint32_t, 4> sum{};
    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += (at(i) >> (8 * c)) & 0xff;
    for (int i = 0; i < count; ++i) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= ((sum[c] + width / 2) / width) << (8 * c);
        line[i] = out;
        const uint32_t leaving = at(i - radius);
        const uint32_t entering = at(i + radius + 1);
        for (int c = 0; c < 4; ++c)
            sum[c] += ((entering >> (8 * c)) & 0xff) - ((leaving >> (8 * c)) & 0xff);
    }
}

// One box pass down every column at once, row by row, which keeps memory access in order.
void boxColumns(QImage& image, int radius, std::vector<uint32_t>& sums) {
    const QImage source = image.copy();
    const int width = image.width();
    const int height = image.height();
    const auto row = [&](int y) {
        return reinterpret_cast<const uint32_t*>(source.constScanLine(std::clamp(y, 0, height - 1)));
    };
    const uint32_t span = 2 * radius + 1;
    sums.assign(std::size_t(width) * 4, 0);
    for (int y = -radius; y <= radius; ++y) {
        const uint32_t* in = row(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                sums[4 * x + c] += (in[x] >> (8 * c)) & 0xff;
    }
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint32_t* leaving = row(y - radius);
        const uint32_t* entering = row(y + radius + 1);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                uint32_t& sum = sums[4 * x + c];
                pixel |= ((sum + span / 2) / span) << (8 * c);
                sum += ((entering[x] >> (8 * c)) & 0xff) - ((leaving[x] >> (8 * c)) & 0xff);
            }
            out[x] = pixel;
        }
    }
}

void boxBlurDirect(QImage& image, double sigma) {
    const int width = image.width();
    const int height = image.height();
    std::vector<uint32_t> scratch;
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxLine(reinterpret_cast<uint32_t*>(image.scanLine(y)), width, radius, scratch);
        boxColumns(image, radius, scratch);
    }
}

// The byte-a-pixel forms of the two passes above, for a coverage.
void boxLineBytes(uint8_t* line, int count, int radius, std::vector<uint8_t>& scratch) {
    scratch.assign(line, line + count);
    const auto at = [&](int i) { return uint32_t(scratch[std::clamp(i, 0, count - 1)]); };
    const uint32_t width = 2 * radius + 1;
    uint32_t sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        line[i] = uint8_t((sum + width / 2) / width);
        sum += at(i + radius + 1) - at(i - radius);
    }
}

void boxColumnsBytes(QImage& image, int radius, std::vector<uint32_t>& sums) {
    const QImage source = image.copy();
    const int width = image.width();
    const int height = image.height();
    const auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
    const uint32_t span = 2 * radius + 1;
    sums.assign(std::size_t(width), 0);
    for (int y = -radius; y <= radius; ++y) {
        const uint8_t* in = row(y);
        for (int x = 0; x < width; ++x)
            sums[x] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image.scanLine(y);
        const uint8_t* leaving = row(y - radius);
        const uint8_t* entering = row(y + radius + 1);
        for (int x = 0; x < width; ++x) {
            out[x] = uint8_t((sums[x] + span / 2) / span);
            sums[x] += uint32_t(entering[x]) - leaving[x];
        }
    }
}

void boxBlurCoverageDirect(QImage& image, double sigma) {
    std::vector<uint8_t> line;
    std::vector<uint32_t> sums;
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < image.height(); ++y)
            boxLineBytes(image.scanLine(y), image.width(), radius, line);
        boxColumnsBytes(image, radius, sums);
    }
}

// A coverage shrunk to `size` as the 32-bit path shrinks: Qt's smooth scale, which
// averages exact areas, on a black copy.
QImage shrunkCoverage(const QImage& coverage, QSize size) {
    return coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Alpha8);
}

}  // namespace

void gaussianBlurCoverage(QImage& coverage, double sigma) {
    if (!(sigma > 0.3) || coverage.isNull())
        return;
    if (sigma <= kLargestDirectSigma) {
        boxBlurCoverageDirect(coverage, sigma);
        return;
    }
    const double factor = kLargestDirectSigma / sigma;
    QImage small = shrunkCoverage(coverage, QSize(std::max(1, int(std::lround(coverage.width() * factor))),
                                                  std::max(1, int(std::lround(coverage.height() * factor)))));
    boxBlurCoverageDirect(small, std::sqrt(kLargestDirectSigma * kLargestDirectSigma - kResamplingVariance));
    coverage = bilinearScaledCoverage(small, coverage.size());
}

QImage gaussianBlurred(const QImage& image, double sigma, const QRect& area) {
    if (image.isNull() || area.isEmpty())
        return {};
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto cut = [&area](const QImage& blurred) { return area == blurred.rect() ? blurred : blurred.copy(area); };
    if (!(sigma > 0.3))
        return cut(source);
    if (sigma <= kLargestDirectSigma) {
        boxBlurDirect(source, sigma);
        return cut(source);
    }
    const double factor = kLargestDirectSigma / sigma;
    QImage small = source.scaled(std::max(1, int(std::lround(source.width() * factor))),
                                 std::max(1, int(std::lround(source.height() * factor))), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    boxBlurDirect(small, std::sqrt(kLargestDirectSigma * kLargestDirectSigma - kResamplingVariance));
    return bilinearScaled(small, source.size(), area);
}

void gaussianBlur(QImage& image, double sigma) {
    if (!(sigma > 0.3) || image.isNull())
        return;
    image = gaussianBlurred(image, sigma, image.rect());
}

}  // namespace mirovan
