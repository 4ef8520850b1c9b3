#include "platform/qt/Trash.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace mirovan {

void moveToTrash(const std::filesystem::path& path) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        throw std::runtime_error("There is no trash folder to move " + path.filename().string() + " to.");
    QString inTrash;
    if (!QFile::moveToTrash(QString::fromStdString(path.string()), &inTrash))
        throw std::runtime_error("Couldn't move " + path.filename().string() + " to the trash.");
    // A relative result means the file went somewhere under the current folder.
    if (inTrash.isEmpty() || QDir::isRelativePath(inTrash))
        throw std::runtime_error("Couldn't move " + path.filename().string() + " to the trash.");
}

}  // namespace mirovan
