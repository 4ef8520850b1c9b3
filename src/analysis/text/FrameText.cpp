/*
 * Reads text lines from a frame or a part of it, and reduces frames and zones to byte strings that
 * can be compared for change. Both paths turn a normalised rectangle into whole pixels through
 * regionPixels. Boxes found in a cut-out are mapped back to the whole frame, while the looks are
 * plain bytes that looksSame judges by their mean difference and looksDiffer by the largest one.
 */
#include "analysis/text/FrameText.h"

#include <cmath>
#include <cstdlib>

#include "analysis/ScreenTextReader.h"

namespace mirovan {

namespace {

// Below this many pixels on its long side, an accurate read doubles a region first: the
// reader finds small glyphs far more reliably at twice the size.
constexpr int kEnlargeBelow = 640;

// The bytes of a picture row by row, without the padding of its lines.
Look bytesOf(const QImage& picture, int bytesPerPixel) {
    Look bytes;
    bytes.reserve(std::size_t(picture.width()) * std::size_t(picture.height()) * std::size_t(bytesPerPixel));
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = picture.constScanLine(y);
        bytes.insert(bytes.end(), row, row + picture.width() * bytesPerPixel);
    }
    return bytes;
}

Look lookOf(const QImage& picture, int width, int height) {
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888);
    if (scaled.isNull())
        return {};
    return bytesOf(scaled, 4);
}

// The pixels of a zone covering at least a pixel either way; empty otherwise.
QRect zonePixels(const QImage& frame, const Rect& zone) {
    // Tested before rounding, since regionPixels rounds outward and would turn a sliver into a
    // full pixel: 0.01 of a 90-pixel width is 0.9 and gives an empty zone. The negated comparisons
    // also catch NaN.
    if (frame.isNull() || !(zone.width() * frame.width() >= 1) || !(zone.height() * frame.height() >= 1))
        return {};
    return regionPixels(zone, frame.size());
}

}  // namespace

QRect regionPixels(const Rect& r, const QSize& size) {
    // On a width of 100, a region from 0.105 to 0.208 covers pixels 10 up to 21, so 11 columns. A
    // region wholly off the frame would come out negative, which the last line turns into an empty
    // size.
    const int x0 = std::max(0, int(std::floor(r.minX() * size.width())));
    const int y0 = std::max(0, int(std::floor(r.minY() * size.height())));
    const int x1 = std::min(size.width(), int(std::ceil(r.maxX() * size.width())));
    const int y1 = std::min(size.height(), int(std::ceil(r.maxY() * size.height())));
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

std::vector<TextLine> recognizeTextLines(const QImage& frame, const std::optional<Rect>& region, bool fast) {
    if (frame.isNull())
        return {};
    const Rect whole{{0, 0}, {1, 1}};
    QImage picture = frame;
    Rect read = whole;
    if (region) {
        const QRect pixels = regionPixels(*region, frame.size());
        if (pixels.isEmpty())
            return {};
        picture = frame.copy(pixels);
        // Takes the rectangle back from the rounded pixels, not from `region`, so that the boxes
        // fit the picture really read.
        read = {{double(pixels.x()) / frame.width(), double(pixels.y()) / frame.height()},
                {double(pixels.width()) / frame.width(), double(pixels.height()) / frame.height()}};
    }
    // Doubling needs no correction afterwards, because the boxes are handled as fractions of the
    // picture.
    if (!fast && std::max(picture.width(), picture.height()) < kEnlargeBelow)
        picture = picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<TextLine> lines;
    for (ReadTextLine& line : readScreenText(picture, {1, 1}))
        lines.push_back({std::move(line.text),
                         {{read.minX() + line.bounds.minX() * read.width(), read.minY() + line.bounds.minY() * read.height()},
                          {line.bounds.width() * read.width(), line.bounds.height() * read.height()}}});
    return lines;
}

Look frameLook(const QImage& frame) {
    if (frame.width() < 1 || frame.height() < 1)
        return {};
    return lookOf(frame, 36, 80);
}

Look zoneLook(const QImage& frame, const Rect& zone) {
    const QRect pixels = zonePixels(frame, zone);
    if (pixels.isEmpty())
        return {};
    return lookOf(frame.copy(pixels), 64, 16);
}

Look zoneDetail(const QImage& frame, const Rect& zone) {
    const QRect pixels = zonePixels(frame, zone);
    if (pixels.isEmpty())
        return {};
    // Left unscaled, because shrinking would blur away a shift of one pixel.
    return bytesOf(frame.copy(pixels).convertToFormat(QImage::Format_Grayscale8), 1);
}

bool looksSame(const Look& a, const Look& b) {
    if (a.empty() || a.size() != b.size())
        return false;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        total += std::uint64_t(std::abs(int(a[i]) - int(b[i])));
    // For a zone look of 64 × 16 × 4 = 4096 bytes, the differences must add up to less than 6144.
    // A small strong change can hide in that mean, which is where looksDiffer is stricter.
    return double(total) / double(a.size()) < 1.5;
}

bool looksDiffer(const Look& a, const Look& b) {
    if (a.size() != b.size())
        return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 24)
            return true;
    return false;
}

}  // namespace mirovan
