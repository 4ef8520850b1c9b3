/*
 * Hands files, folders and addresses to the desktop without waiting for the outcome. showInFiles
 * makes an asynchronous D-Bus call and falls back to opening the folder, while openWithDesktop
 * starts xdg-open as a child process. Both learn the result through signals, so an event loop has
 * to run. Failures of xdg-open end in tellOpenFailure, which logs them and calls the one handler
 * shared by the whole program.
 */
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

const LogCategory kShowInFilesLog("ShowInFiles");

constexpr int kAnswerTimeoutMs = 5000;

QString qtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Returns a reference to a single function-local object, so the setter and tellOpenFailure see the
// same handler. It has no lock, hence the main-thread rule.
std::function<void(const std::string& address)>& openFailureHandler() {
    static std::function<void(const std::string& address)> handler;
    return handler;
}

void tellOpenFailure(const std::string& address) {
    kShowInFilesLog.warning("nothing on this computer opens {}", address);
    if (openFailureHandler())
        openFailureHandler()(address);
}

}  // namespace

void setOpenFailureHandler(std::function<void(const std::string& address)> handler) {
    openFailureHandler() = std::move(handler);
}

void openWithDesktop(const std::string& address) {
    // xdg-open ends with an error when nothing is set up for the address; it may also run
    // the program it found until that ends, so it is watched, never waited for.
    auto* opener = new QProcess;
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // A process that fails to start never emits finished, so it is reported and freed here. A
    // crash emits both signals and is left to the other handler; acting on it here too would
    // report it twice.
    QObject::connect(opener, &QProcess::errorOccurred, [opener, address](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tellOpenFailure(address);
        opener->deleteLater();
    });
    // Exit code 0 after a normal exit is the one quiet outcome; code 3, say, or a crash tells the
    // handler.
    QObject::connect(opener, &QProcess::finished, [opener, address](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            tellOpenFailure(address);
        // Deferred, because the process is still emitting this signal.
        opener->deleteLater();
    });
    opener->start(QStringLiteral("xdg-open"), {QString::fromStdString(address)});
}

void openFolder(const std::filesystem::path& folder) {
    openWithDesktop(QUrl::fromLocalFile(qtPath(folder)).toString().toStdString());
}

void showInFiles(const std::filesystem::path& file) {
    showInFiles(file, QDBusConnection::sessionBus(), openFolder);
}

void showInFiles(const std::filesystem::path& file, const QDBusConnection& bus,
                 std::function<void(const std::filesystem::path& folder)> openFolder) {
    const std::filesystem::path folder = file.parent_path();
    // Without a bus the folder is opened before this function returns; in the other case
    // openFolder runs later, from the event loop.
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The items as file URLs, and no start-up notification id.
    call << QStringList{QUrl::fromLocalFile(qtPath(file)).toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent and frees itself once finished, which also comes as an error if no
    // answer arrives in time. The handler holds copies of the folder and the callback because this
    // function has returned by then.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call, kAnswerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [folder, openFolder = std::move(openFolder)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (!finished->isError())
                             return;
                         kShowInFilesLog.info("no file manager shows items ({}); opening the folder",
                                              finished->error().message().toStdString());
                         openFolder(folder);
                     });
}

}  // namespace mirovan
