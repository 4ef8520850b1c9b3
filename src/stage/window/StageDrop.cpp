/*
 * Turns the first URL of a drop into an install or import order.
 */
#include "stage/window/StageDrop.h"

#include <QFileInfo>

namespace mirovan {

std::optional<StageDrop> StageDrop::of(const QList<QUrl>& urls) {
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    // Lower case makes "Demo.APK" an install like "demo.apk"; "clip.mp4", or a name without a dot,
    // becomes an import.
    const QString extension = QFileInfo(path).suffix().toLower();
    const Kind kind = extension == QLatin1String("apk") || extension == QLatin1String("app") ? Kind::installApp
                                                                                              : Kind::importVideo;
    return StageDrop{kind, std::filesystem::path(path.toStdString())};
}

}  // namespace mirovan
