#pragma once

#include <QImage>
#include <QRegion>

extern "C" {
#include <libavutil/frame.h>
}

namespace mirovan {

// Converts a rendered picture into the encoders' limited-range Rec. 709 YCbCr 4:2:0:
// 8-bit BGRA (QImage ARGB32, RGB32 or their premultiplied form, opaque) into yuv420p,
// 16-bit RGBA (QImage RGBA64 and kin, opaque) into yuv420p10le. Chroma is the average
// of each 2 x 2 block. Written out here rather than through swscale, whose general path
// cost the encoding thread several times more than the conversion itself needs.
// `frame` must be allocated with the picture's size in the matching format.
void convertToRec709(const QImage& picture, AVFrame& frame);

// The same for the picture with ditherRow's noise on every row (an 8-bit premultiplied
// picture; any other converts as it is), without changing the picture and without a
// pass of its own.
void convertDitheredToRec709(const QImage& picture, AVFrame& frame);

// The same for a frame that holds the dithered conversion of a picture which differs
// from `picture` only inside `part`: the 2 × 2 blocks reaching into it are converted
// again, the rest of the frame is kept. Each block's samples depend on its pixels and
// place alone, so the frame ends as a whole conversion would leave it.
void convertDitheredToRec709(const QImage& picture, AVFrame& frame, const QRegion& part);

// Whether convertToRec709 takes pictures of this format into frames of that one.
bool convertsToRec709(QImage::Format picture, int pixelFormat);

}  // namespace mirovan
