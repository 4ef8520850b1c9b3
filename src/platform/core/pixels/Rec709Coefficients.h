#pragma once

#include <cstdint>

namespace mirovan {

// Fixed-point coefficients (`shift` fraction bits) of the limited-range Rec. 709 YCbCr of
// one bit depth: source values up to `sourceMax`, luma 16..235 (or 64..940) and chroma
// 16..240 (or 64..960) in `bits`. Y' = 0.2126 R + 0.7152 G + 0.0722 B;
// Cb = (B - Y') / 1.8556; Cr = (R - Y') / 1.5748.
struct Rec709Coefficients {
    int64_t yr, yg, yb, ur, ug, ub, vr, vg, vb;
    int64_t yOffset, cOffset;
    int maximum;
    int shift;

    constexpr Rec709Coefficients(double sourceMax, int bits, int shift) : shift(shift) {
        constexpr double kR = 0.2126, kG = 0.7152, kB = 0.0722;
        const double scale = double(1 << (bits - 8));
        const double luma = 219 * scale / sourceMax * double(int64_t(1) << shift);
        const double chroma = 224 * scale / sourceMax * double(int64_t(1) << shift);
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
        yOffset = (static_cast<int64_t>(16 * scale) << shift) + (int64_t(1) << (shift - 1));
        cOffset = (static_cast<int64_t>(128 * scale) << shift) + (int64_t(1) << (shift - 1));
        maximum = (1 << bits) - 1;
    }

private:
    static constexpr int64_t rounded(double value) {
        return value < 0 ? -static_cast<int64_t>(-value + 0.5) : static_cast<int64_t>(value + 0.5);
    }
};

// The samples of one 2 × 2 block, clamped to `c`'s range, from its four pixels' R, G, B
// (top left, top right, bottom left, bottom right): four lumas in that order, then Cb, Cr.
template <typename Sample>
struct Rec709Block {
    Sample luma[4];
    Sample cb, cr;
};

template <typename Sample>
Rec709Block<Sample> rec709Block(const Rec709Coefficients& c, const int64_t (&rgb)[4][3]) {
    const auto clamped = [&](int64_t value) {
        value >>= c.shift;
        return static_cast<Sample>(value < 0 ? 0 : value > c.maximum ? c.maximum : value);
    };
    Rec709Block<Sample> block{};
    int64_t sumR = 0, sumG = 0, sumB = 0;
    for (int i = 0; i < 4; ++i) {
        const int64_t r = rgb[i][0], g = rgb[i][1], b = rgb[i][2];
        block.luma[i] = clamped(c.yr * r + c.yg * g + c.yb * b + c.yOffset);
        sumR += r;
        sumG += g;
        sumB += b;
    }
    block.cb = clamped(c.ur * sumR + c.ug * sumG + c.ub * sumB + c.cOffset);
    block.cr = clamped(c.vr * sumR + c.vg * sumG + c.vb * sumB + c.cOffset);
    return block;
}

// Stores `block`, the block at columns `x` and `x2` of `rows` (a row pair with `luma0`,
// `luma1`, `cb` and `cr`), into them.
template <typename Rows, typename Sample>
void storeRec709Block(const Rows& rows, int x, int x2, const Rec709Block<Sample>& block) {
    rows.luma0[x] = block.luma[0];
    rows.luma0[x2] = block.luma[1];
    rows.luma1[x] = block.luma[2];
    rows.luma1[x2] = block.luma[3];
    rows.cb[x / 2] = block.cb;
    rows.cr[x / 2] = block.cr;
}

// 8 bits: 15 fraction bits keep every coefficient within 16 bits for the vector paths.
inline constexpr Rec709Coefficients kRec709Of8Bits(255, 8, 15);
inline constexpr Rec709Coefficients kRec709Of10Bits(65535, 10, 20);

}  // namespace mirovan
