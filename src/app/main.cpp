/*
 * Starts the desktop program, or passes its arguments to a copy that already runs and exits. The
 * services are locals of main that MirovanApp and its callbacks refer to, so declaration order
 * matters: on return the app is destroyed before the channel, the adb resolver, the settings and
 * the executors declared above it. Once running, the app gets later requests through the channel's
 * callbacks and quit requests from termination signals.
 */
#include <cstdio>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>

#include "app/InstanceChannel.h"
#include "app/LaunchArguments.h"
#include "app/LocalOtherCopies.h"
#include "app/MirovanApp.h"
#include "app/TerminationSignals.h"
#include "device/android/ADBServerResolver.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/core/AllocatorArenas.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/FileSettingsStore.h"
#include "platform/qt/QtLogSink.h"
#include "platform/qt/QtMainExecutor.h"
#include "platform/qt/SecretStoreFactory.h"
#include "platform/qt/StandardFolders.h"
#include "services/AnalyticsService.h"
#include "services/CrashReporter.h"

using namespace mirovan;

namespace {

// The program's own data files: "share/mirovan" under the prefix it is installed in.
std::optional<std::filesystem::path> resourcesFolder() {
    // A program in /opt/mirovan/bin looks in /opt/mirovan/share/mirovan. applicationDirPath()
    // needs the QApplication to exist, so this is called only after main has built it.
    const std::filesystem::path folder =
        std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()).parent_path() /
        "share" / "mirovan";
    // With an error code, a missing or unreadable folder is simply no folder; the other overload
    // could throw.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return folder;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    runWithBoundedAllocatorArenas(argv);
    // Never destroyed: a worker or server thread may still log while the process ends.
    static QtLogSink* const logSink = new QtLogSink;
    setLogSink(logSink);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirovan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mirovan"));
    QApplication::setApplicationVersion(QStringLiteral(MIROVAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("mirovan"));
    // The delegate decides when the last window closing quits.
    QApplication::setQuitOnLastWindowClosed(false);

    // mid(1) drops the program's own name. The working directory is taken here, in the process the
    // user started; onOpen below reads forwarded words against the root folder instead.
    const auto arguments =
        LaunchArguments::fromCommandLine(QApplication::arguments().mid(1), QDir::currentPath());
    const QString channelName = InstanceChannel::defaultName();
    const PeerCheck peerCheck = InstanceChannel::defaultPeerCheck();

    // Links and files go to the copy already running (the desktop starts a new process
    // for each link); only a plain launch takes over.
    if (!arguments.isEmpty()) {
        // When no running copy is found, control falls through and this process becomes the app,
        // with the same arguments given to launch().
        if (auto running = RunningCopy::find(channelName, peerCheck)) {
            if (running->forward(arguments.toWords()))
                return 0;
            // A copy that is there but refuses ends this process with status 1; it does not start
            // a second copy.
            std::fprintf(stderr, "mirovan: the running copy did not accept the request\n");
            return 1;
        }
    }

    QtMainExecutor executor;
    ThreadPool background;
    FileSettingsStore settings(FileSettingsStore::standardFile());
    const std::unique_ptr<SecretStore> secrets = makeSecretStore();
    AnalyticsService analytics(settings, nullptr);
    CrashReporter crashReporter(settings);
    ADBServerResolver adbServers(settings);
    InstanceChannel channel(channelName, peerCheck);
    LocalOtherCopies otherCopies(channel, channelName, peerCheck);

    // Two of the callbacks below capture adbServers by reference, so the resolver must stay
    // declared above the app.
    MirovanApp app(AppDelegate::Services{
        AppModel::Platform{
            executor,
            background,
            settings,
            *secrets,
            analytics,
            DeviceFrameService::standardSkinRoots(resourcesFolder()),
            SkinMaskStore::standard().directory(),
            [](const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); },
            MIROVAN_VERSION,
            MCPController::defaultPort,
            StandardFolders::movies() / "Mirovan",
            [&adbServers] { return adbServers.resolve(); },
        },
        crashReporter,
        otherCopies,
        [&adbServers] {
            try {
                adbServers.stopOwnServer();
            } catch (const std::exception&) {
                // Quitting goes on whatever adb answers.
            }
        },
    });
    // The callbacks can be set only now, because they capture the app, which itself is built from
    // otherCopies and so from the channel.
    channel.onOpen = [&app](const QStringList& words) {
        app.open(LaunchArguments::fromCommandLine(words, QDir::rootPath()));
    };
    channel.onQuit = [&app] { app.delegate().requestTerminate(); };
    TerminationSignals terminationSignals([&app] { app.delegate().requestTerminate(); });

    app.launch(arguments);
    return QApplication::exec();
}
