#pragma once

namespace mirovan {

// A rectangle of a picture's pixels, its right and bottom edges excluded.
struct PictureBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return left >= right || top >= bottom; }
    long area() const { return long(width()) * height(); }
    bool operator==(const PictureBox&) const = default;
};

// The smallest box holding both.
inline PictureBox joined(const PictureBox& a, const PictureBox& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Whether drawing `a` and `b` as one box costs little more than drawing them apart: each
// box drawn costs its own steps, worth about 8192 pixels.
inline bool joinsCheaply(const PictureBox& a, const PictureBox& b) {
    return joined(a, b).area() <= a.area() + b.area() + 8192;
}

}  // namespace mirovan
