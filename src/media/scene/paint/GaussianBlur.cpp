#include "media/scene/paint/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "media/scene/paint/Bands.h"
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

// Rounded division of box sums by the box's width without a divide instruction: with
// m = ⌊2³²/d⌋ + 1, (n·m) >> 32 equals ⌊n/d⌋ for every n below 2³²/d, and box sums stay
// far below that (at most 255 times the width, plus half of it).
class BoxDivider {
public:
    explicit BoxDivider(uint32_t width) : m_half(width / 2), m_multiplier((uint64_t(1) << 32) / width + 1) {}
    uint32_t operator()(uint32_t sum) const { return uint32_t((uint64_t(sum + m_half) * m_multiplier) >> 32); }

private:
    uint32_t m_half;
    uint64_t m_multiplier;
};

// A copy of a row of `count` pixels with its edge pixels repeated `radius` + 1 times
// either side, so that a box's running sum reads it without bounds checks. Points at
// the copy's first pixel of the row.
template <class Pixel>
const Pixel* paddedRow(const Pixel* line, int count, int radius, std::vector<Pixel>& scratch) {
    const int pad = radius + 1;
    scratch.resize(std::size_t(count + 2 * pad));
    std::fill_n(scratch.begin(), pad, line[0]);
    std::copy(line, line + count, scratch.begin() + pad);
    std::fill_n(scratch.begin() + pad + count, pad, line[count - 1]);
    return scratch.data() + pad;
}

// One box pass along a row of `count` pixels, edges repeated.
void boxLine(uint32_t* line, int count, int radius, std::vector<uint32_t>& scratch) {
    if (count <= 0)
        return;
    const uint32_t* padded = paddedRow(line, count, radius, scratch);
    const BoxDivider divide(2 * radius + 1);
    uint32_t sum[4] = {};
    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += (padded[i] >> (8 * c)) & 0xff;
    for (int i = 0; i < count; ++i) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= divide(sum[c]) << (8 * c);
        line[i] = out;
        const uint32_t leaving = padded[i - radius];
        const uint32_t entering = padded[i + radius + 1];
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
    const BoxDivider divide(2 * radius + 1);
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
                pixel |= divide(sum) << (8 * c);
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
    if (count <= 0)
        return;
    const uint8_t* padded = paddedRow(line, count, radius, scratch);
    const BoxDivider divide(2 * radius + 1);
    uint32_t sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += padded[i];
    for (int i = 0; i < count; ++i) {
        line[i] = uint8_t(divide(sum));
        sum += uint32_t(padded[i + radius + 1]) - padded[i - radius];
    }
}

void boxColumnsBytes(QImage& image, int radius) {
    const QImage source = image.copy();
    const int width = image.width();
    const int height = image.height();
    const auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
    const BoxDivider divide(2 * radius + 1);
    uchar* bits = image.bits();
    // Each column's running sum is its own: strips of columns are blurred at once.
    forEachSpan(width, height, kCoveragePixelsPerSpan, [&](int left, int right) {
        std::vector<uint32_t> sums(std::size_t(right - left), 0);
        for (int y = -radius; y <= radius; ++y) {
            const uint8_t* in = row(y);
            for (int x = left; x < right; ++x)
                sums[x - left] += in[x];
        }
        for (int y = 0; y < height; ++y) {
            uint8_t* out = bits + qsizetype(y) * image.bytesPerLine();
            const uint8_t* leaving = row(y - radius);
            const uint8_t* entering = row(y + radius + 1);
            for (int x = left; x < right; ++x) {
                out[x] = uint8_t(divide(sums[x - left]));
                sums[x - left] += uint32_t(entering[x]) - leaving[x];
            }
        }
    });
}

void boxBlurCoverageDirect(QImage& image, double sigma) {
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        uchar* bits = image.bits();
        forEachCoverageRowSpan(image, [&](int first, int end) {
            std::vector<uint8_t> line;
            for (int y = first; y < end; ++y)
                boxLineBytes(bits + qsizetype(y) * image.bytesPerLine(), image.width(), radius, line);
        });
        boxColumnsBytes(image, radius);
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
