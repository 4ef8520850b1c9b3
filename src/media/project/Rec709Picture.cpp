#include "media/project/Rec709Picture.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace mirovan {

namespace {

// Y' = 0.2126 R + 0.7152 G + 0.0722 B; Cb = (B - Y') / 1.8556; Cr = (R - Y') / 1.5748.
constexpr double kR = 0.2126, kG = 0.7152, kB = 0.0722;
constexpr int kShift = 20;

constexpr int64_t rounded(double value) {
    return value < 0 ? -static_cast<int64_t>(-value + 0.5) : static_cast<int64_t>(value + 0.5);
}

// Fixed-point coefficients for one bit depth: source values up to `sourceMax`, luma
// 16..235 (or 64..940) and chroma 16..240 (or 64..960) in `bits`.
struct Coefficients {
    int64_t yr, yg, yb, ur, ug, ub, vr, vg, vb;
    int64_t yOffset, cOffset;
    int maximum;

    constexpr Coefficients(double sourceMax, int bits) {
        const double scale = double(1 << (bits - 8));
        const double luma = 219 * scale / sourceMax * (1 << kShift);
        const double chroma = 224 * scale / sourceMax * (1 << kShift);
        yr = rounded(kR * luma);
        yg = rounded(kG * luma);
        yb = rounded(kB * luma);
        // Chroma coefficients apply to the sum of four pixels.
        const double cbScale = chroma / 1.8556 / 4, crScale = chroma / 1.5748 / 4;
        ur = rounded(-kR * cbScale);
        ug = rounded(-kG * cbScale);
        ub = rounded((1 - kB) * cbScale);
        vr = rounded((1 - kR) * crScale);
        vg = rounded(-kG * crScale);
        vb = rounded(-kB * crScale);
        yOffset = (static_cast<int64_t>(16 * scale) << kShift) + (1 << (kShift - 1));
        cOffset = (static_cast<int64_t>(128 * scale) << kShift) + (1 << (kShift - 1));
        maximum = (1 << bits) - 1;
    }
};

constexpr Coefficients k8Bit(255, 8);
constexpr Coefficients k10Bit(65535, 10);

// Pixel readers: red, green and blue of pixel x in a row.
struct Bgra8 {
    using Sample = uint8_t;
    using Out = uint8_t;
    static constexpr int step = 4, red = 2, green = 1, blue = 0;
};
struct Rgba16 {
    using Sample = uint16_t;
    using Out = uint16_t;
    static constexpr int step = 4, red = 0, green = 1, blue = 2;
};

template <class Layout>
void convertRows(const QImage& picture, AVFrame& frame, const Coefficients& c) {
    using Sample = typename Layout::Sample;
    using Out = typename Layout::Out;
    const int width = picture.width(), height = picture.height();
    auto clampOut = [&](int64_t value) { return static_cast<Out>(std::clamp<int64_t>(value >> kShift, 0, c.maximum)); };
    for (int y = 0; y < height; y += 2) {
        const int y2 = std::min(y + 1, height - 1);
        const auto* row0 = reinterpret_cast<const Sample*>(picture.constScanLine(y));
        const auto* row1 = reinterpret_cast<const Sample*>(picture.constScanLine(y2));
        auto* luma0 = reinterpret_cast<Out*>(frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0]);
        auto* luma1 = reinterpret_cast<Out*>(frame.data[0] + static_cast<ptrdiff_t>(y2) * frame.linesize[0]);
        auto* cb = reinterpret_cast<Out*>(frame.data[1] + static_cast<ptrdiff_t>(y / 2) * frame.linesize[1]);
        auto* cr = reinterpret_cast<Out*>(frame.data[2] + static_cast<ptrdiff_t>(y / 2) * frame.linesize[2]);
        for (int x = 0; x < width; x += 2) {
            const int x2 = std::min(x + 1, width - 1);
            const Sample* p[4] = {row0 + x * Layout::step, row0 + x2 * Layout::step, row1 + x * Layout::step,
                                  row1 + x2 * Layout::step};
            int64_t sumR = 0, sumG = 0, sumB = 0;
            int64_t lumas[4];
            for (int i = 0; i < 4; ++i) {
                const int64_t r = p[i][Layout::red], g = p[i][Layout::green], b = p[i][Layout::blue];
                lumas[i] = c.yr * r + c.yg * g + c.yb * b + c.yOffset;
                sumR += r;
                sumG += g;
                sumB += b;
            }
            luma0[x] = clampOut(lumas[0]);
            luma0[x2] = clampOut(lumas[1]);
            luma1[x] = clampOut(lumas[2]);
            luma1[x2] = clampOut(lumas[3]);
            cb[x / 2] = clampOut(c.ur * sumR + c.ug * sumG + c.ub * sumB + c.cOffset);
            cr[x / 2] = clampOut(c.vr * sumR + c.vg * sumG + c.vb * sumB + c.cOffset);
        }
    }
}

bool isBgra8(QImage::Format format) {
    return format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied ||
           format == QImage::Format_RGB32;
}

bool isRgba16(QImage::Format format) {
    return format == QImage::Format_RGBA64 || format == QImage::Format_RGBA64_Premultiplied ||
           format == QImage::Format_RGBX64;
}

}  // namespace

bool convertsToRec709(QImage::Format picture, int pixelFormat) {
    return (isBgra8(picture) && pixelFormat == AV_PIX_FMT_YUV420P) ||
           (isRgba16(picture) && pixelFormat == AV_PIX_FMT_YUV420P10LE);
}

void convertToRec709(const QImage& picture, AVFrame& frame) {
    if (!convertsToRec709(picture.format(), frame.format) || picture.width() != frame.width ||
        picture.height() != frame.height)
        throw std::invalid_argument("The picture does not fit the frame");
    if (isBgra8(picture.format()))
        convertRows<Bgra8>(picture, frame, k8Bit);
    else
        convertRows<Rgba16>(picture, frame, k10Bit);
}

}  // namespace mirovan
