#include "platform/qt/ShowInFiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QUrl>

#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kLog("ShowInFiles");

constexpr int kAnswerTimeoutMs = 5000;

QString qtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

bool openWithDesktop(const std::string& address) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(address)});
}

void openFolder(const std::filesystem::path& folder) {
    if (!openWithDesktop(QUrl::fromLocalFile(qtPath(folder)).toString().toStdString()))
        kLog.warning("cannot open the folder {}", folder.string());
}

void showInFiles(const std::filesystem::path& file) {
    showInFiles(file, QDBusConnection::sessionBus(), openFolder);
}

void showInFiles(const std::filesystem::path& file, const QDBusConnection& bus,
                 std::function<void(const std::filesystem::path& folder)> openFolder) {
    const std::filesystem::path folder = file.parent_path();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The items as file URLs, and no start-up notification id.
    call << QStringList{QUrl::fromLocalFile(qtPath(file)).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call, kAnswerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [folder, openFolder = std::move(openFolder)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (!finished->isError())
                             return;
                         kLog.info("no file manager shows items ({}); opening the folder",
                                   finished->error().message().toStdString());
                         openFolder(folder);
                     });
}

}  // namespace mirovan
