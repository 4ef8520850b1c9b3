#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>

#include "model/mask/MaskFollowing.h"

namespace mirovan {

// Reading one frame of a recording for text following: text lines of the whole frame or
// a region, and looks, tiny thumbnails whose byte-wise comparison says cheaply whether a
// frame or a zone of it changed. Rectangles are normalised to the frame, origin top left.

// The lines of English text in the frame, or in `region` of it, with their boxes in the
// whole frame. The accurate read enlarges a small region first, which reads small text
// better at some cost. Never throws: a reader that cannot start reads nothing.
std::vector<TextLine> recognizeTextLines(const QImage& frame, const std::optional<Rect>& region, bool fast);

// The pixels of a frame of `size` that a read of `region` covers: the region rounded outward
// and kept on the frame. Two regions covering the same pixels read the same lines.
QRect regionPixels(const Rect& region, const QSize& size);

// RGBA bytes of a look; empty when it could not be made.
using Look = std::vector<std::uint8_t>;

// The whole frame stretched to 36 × 80 pixels.
Look frameLook(const QImage& frame);
// One zone of the frame stretched to 64 × 16 pixels; empty when the zone covers less than
// a pixel either way.
Look zoneLook(const QImage& frame, const Rect& zone);

// One zone of the frame in gray at the frame's own resolution: unlike the zone look, it
// changes when the text in the zone moves by a single pixel. Empty as zoneLook is.
Look zoneDetail(const QImage& frame, const Rect& zone);

// Nearly equal: a mean byte difference below 1.5 (never for an empty look).
bool looksSame(const Look& a, const Look& b);
// Changed: some byte differs by more than 24, or the lengths differ (two empty looks do not).
bool looksDiffer(const Look& a, const Look& b);

}  // namespace mirovan
