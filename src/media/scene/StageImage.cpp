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
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kStageImageDecodeLimitMiB);
    const QSize size = reader.size();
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

StageBackgroundImage::StageBackgroundImage(MainExecutor& main, Executor& background)
    : m_main(main), m_background(background), m_self(std::make_shared<StageBackgroundImage*>(this)) {}

StageBackgroundImage::~StageBackgroundImage() { m_self.reset(); }

void StageBackgroundImage::request(const std::optional<std::string>& path, Size fit) {
    if (path == m_path && fit == m_fit)
        return;
    m_path = path;
    m_fit = fit;
    if (!path) {
        m_image.reset();
        changed.notify();
        return;
    }
    std::weak_ptr<StageBackgroundImage*> self = m_self;
    m_background.post([self, path = *path, fit, &main = m_main] {
        auto image = readStageImage(path, fit);
        main.post([self, path, fit, image = std::move(image)]() mutable {
            auto alive = self.lock();
            if (!alive)
                return;
            StageBackgroundImage& owner = **alive;
            if (owner.m_path != path || !(owner.m_fit == fit))
                return;  // asked for something else meanwhile
            owner.m_image = std::move(image);
            owner.changed.notify();
        });
    });
}

}  // namespace mirovan
