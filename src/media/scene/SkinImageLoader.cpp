/*
 * Decodes skin picture files into QImages and converts between QImages and packed byte grids. Both
 * loaders share one decoding routine, which reads the bytes under the size limit first and gives
 * the reader a memory buffer instead of the file. The pixel functions run in two directions: one
 * pair unpacks a picture into bytes without row padding, the others check the byte count and build
 * a picture that owns its pixels. An unreadable file, a null picture or a count that does not
 * match yields an empty optional.
 */
#include "media/scene/SkinImageLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QBuffer>
#include <QImageReader>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

const LogCategory kSkinImageLoaderLog("SkinImageLoader");

// A reader over the file's bytes, or nothing when the file cannot be read within the limit.
std::optional<QByteArray> fileBytes(const std::filesystem::path& file) {
    // A read failure arrives as an exception and leaves as an empty optional, so callers have a
    // single case to test.
    try {
        const std::string bytes = readRegularFile(file, SkinImageLoader::kFileSizeLimit);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const std::exception& error) {
        kSkinImageLoaderLog.debug("cannot read {}: {}", file.string(), error.what());
        return std::nullopt;
    }
}

// Copies the rows of an image in `format` into a packed grid of `channels` bytes a pixel.
ByteImage packedRows(const QImage& image, int channels) {
    ByteImage grid{image.width(), image.height(), {}};
    const auto rowBytes = static_cast<size_t>(image.width()) * static_cast<size_t>(channels);
    grid.bytes.resize(rowBytes * static_cast<size_t>(image.height()));
    // Rows go one at a time because QImage pads scan lines to 4 bytes: a gray picture 5 pixels
    // wide has 8-byte lines, of which 5 are copied.
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(grid.bytes.data() + rowBytes * static_cast<size_t>(row), image.constScanLine(row), rowBytes);
    return grid;
}

// Guards the raw-pointer QImage constructors, which cannot know how long the buffer is. The signs
// are tested before the casts to size_t; 3 by 2 pixels with 4 channels need exactly 24 bytes.
bool fits(int width, int height, size_t byteCount, size_t channels) {
    return width > 0 && height > 0 &&
           byteCount == static_cast<size_t>(width) * static_cast<size_t>(height) * channels;
}

QImage imageOverBytes(int width, int height, const uint8_t* bytes, int bytesPerLine, QImage::Format format) {
    // The wrapping image does not own the bytes; copy() detaches it before they go.
    return QImage(bytes, width, height, bytesPerLine, format).copy();
}

// The file's first picture, with its longer side at most `maxPixelSize` when one is given.
std::optional<SkinPicture> decodedPicture(const std::filesystem::path& file, std::optional<int> maxPixelSize) {
    auto bytes = fileBytes(file);
    if (!bytes)
        return std::nullopt;
    // The buffer points at `bytes` without owning them, so they must stay alive and unchanged
    // until the reader is done.
    QBuffer buffer(&*bytes);
    QImageReader reader(&buffer);
    // Orientation tags are ignored, which keeps the decoded picture's axes the same as those of
    // reader.size().
    reader.setAutoTransform(false);
    const QSize fullSize = reader.size();
    // Lets the format handler scale while decoding if it can: 4000 by 2000 with a limit of 500 is
    // requested as 500 by 250.
    if (maxPixelSize && fullSize.isValid() && std::max(fullSize.width(), fullSize.height()) > *maxPixelSize &&
        reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(fullSize.scaled(*maxPixelSize, *maxPixelSize, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Covers handlers that cannot scale and files whose size was unknown before decoding.
    if (maxPixelSize && std::max(image.width(), image.height()) > *maxPixelSize)
        image = image.scaled(*maxPixelSize, *maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QSize pointSize = fullSize.isValid() ? fullSize : image.size();
    return SkinPicture{std::move(image), pointSize};
}

}  // namespace

std::optional<QImage> SkinImageLoader::image(const std::filesystem::path& file) {
    auto picture = decodedPicture(file, std::nullopt);
    if (!picture)
        return std::nullopt;
    return std::move(picture->image);
}

std::optional<SkinPicture> SkinImageLoader::downsampledImage(const std::filesystem::path& file, int maxPixelSize) {
    // A limit that leaves no room for a pixel is refused before the file is touched.
    if (maxPixelSize <= 0)
        return std::nullopt;
    return decodedPicture(file, maxPixelSize);
}

std::optional<ByteImage> grayPixels(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    // Bytes that are already gray are copied unchanged, without the weighting below.
    if (image.format() == QImage::Format_Grayscale8)
        return packedRows(image, 1);
    // Premultiplying scales colour by opacity, so white at alpha 128 becomes gray 128.
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (premultiplied.isNull())
        return std::nullopt;
    ByteImage gray{image.width(), image.height(), {}};
    gray.bytes.resize(static_cast<size_t>(gray.width) * static_cast<size_t>(gray.height));
    uint8_t* out = gray.bytes.data();
    for (int row = 0; row < gray.height; ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(row));
        for (int column = 0; column < gray.width; ++column)
            *out++ = static_cast<uint8_t>(qGray(pixels[column]));  // premultiplied: over black
    }
    return gray;
}

std::optional<ByteImage> rgbaPixels(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    // This format fixes the byte order in memory as red, green, blue, alpha on any machine,
    // whereas ARGB32 is a native-endian word.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return std::nullopt;
    return packedRows(rgba, 4);
}

std::optional<QImage> alphaMaskImage(int width, int height, const std::vector<uint8_t>& bytes) {
    if (!fits(width, height, bytes.size(), 1))
        return std::nullopt;
    // The line length is given explicitly because the rows are packed; otherwise QImage would
    // assume lines aligned to 4 bytes.
    QImage mask = imageOverBytes(width, height, bytes.data(), width, QImage::Format_Alpha8);
    if (mask.isNull())
        return std::nullopt;
    return mask;
}

std::optional<QImage> colourImage(const ByteImage& rgba) {
    if (!fits(rgba.width, rgba.height, rgba.bytes.size(), 4))
        return std::nullopt;
    // The wrapper only borrows the caller's bytes; the change of format allocates new pixels, so
    // the result may outlive `rgba`.
    const QImage image = QImage(rgba.bytes.data(), rgba.width, rgba.height, rgba.width * 4,
                                QImage::Format_RGBA8888_Premultiplied)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> grayImage(int width, int height, const std::vector<uint8_t>& bytes) {
    if (!fits(width, height, bytes.size(), 1))
        return std::nullopt;
    // The bytes become brightness, not opacity, and grayPixels reads such a picture back byte for
    // byte.
    QImage gray = imageOverBytes(width, height, bytes.data(), width, QImage::Format_Grayscale8);
    if (gray.isNull())
        return std::nullopt;
    return gray;
}

}  // namespace mirovan
