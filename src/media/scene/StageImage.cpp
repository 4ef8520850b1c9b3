/*
 * Loads a picture from disk as premultiplied ARGB, turning a read error or a failed decode into an
 * empty result. The file is read whole under one limit, then decoded from memory under another.
 */
#include "media/scene/StageImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "platform/core/RegularFile.h"

namespace mirovan {

std::optional<QImage> readStageImage(const std::filesystem::path& path, Size fit) {
    std::string bytes;
    try {
        bytes = readRegularFile(ConfinedPath(path), kStageImageFileLimit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The array shares the string's memory without copying it, so `bytes` must outlive the reader.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kStageImageDecodeLimitMiB);
    const QSize size = reader.size();
    // No picture is enlarged: 4000 × 3000 with a fit of 1000 × 1000 is read at 1000 × 750, while
    // 800 × 600 keeps its size.
    if (size.isValid() && fit.width >= 1 && fit.height >= 1 &&
        (size.width() > fit.width || size.height() > fit.height)) {
        reader.setScaledSize(size.scaled(static_cast<int>(fit.width), static_cast<int>(fit.height),
                                         Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace mirovan
