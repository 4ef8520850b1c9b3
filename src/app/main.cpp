#include <cstdio>

#include <QApplication>
#include <QDir>

#include "app/AnalyticsService.h"
#include "app/CrashReporter.h"
#include "app/InstanceChannel.h"
#include "app/LaunchArguments.h"
#include "app/LocalOtherCopies.h"
#include "app/MirovanApp.h"
#include "device/android/ADBServerResolver.h"
#include "platform/qt/FileSettingsStore.h"
#include "platform/qt/QtLogSink.h"
#include "platform/qt/QtMainExecutor.h"

using namespace mirovan;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirovan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mirovan"));
    QApplication::setDesktopFileName(QStringLiteral("mirovan"));
    // The delegate decides when the last window closing quits.
    QApplication::setQuitOnLastWindowClosed(false);

    QtLogSink logSink;
    setLogSink(&logSink);

    const auto arguments =
        LaunchArguments::fromCommandLine(QApplication::arguments().mid(1), QDir::currentPath());
    const QString channelName = InstanceChannel::defaultName();
    const PeerCheck peerCheck = InstanceChannel::defaultPeerCheck();

    // Links and files go to the copy already running (the desktop starts a new process
    // for each link); only a plain launch takes over.
    if (!arguments.isEmpty()) {
        if (auto running = RunningCopy::find(channelName, peerCheck)) {
            if (running->forward(arguments.toWords()))
                return 0;
            std::fprintf(stderr, "mirovan: the running copy did not accept the request\n");
            return 1;
        }
    }

    QtMainExecutor executor;
    FileSettingsStore settings(FileSettingsStore::standardFile());
    AnalyticsService analytics(settings, nullptr);
    CrashReporter crashReporter(settings);
    ADBServerResolver adbServers(settings);
    InstanceChannel channel(channelName, peerCheck);
    LocalOtherCopies otherCopies(channel, channelName, peerCheck);

    MirovanApp app(AppDelegate::Services{
        executor,
        settings,
        analytics,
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
    channel.onOpen = [&app](const QStringList& words) {
        app.open(LaunchArguments::fromCommandLine(words, QDir::rootPath()));
    };
    channel.onQuit = [&app] { app.delegate().requestTerminate(); };

    app.launch(arguments);
    const int status = QApplication::exec();
    setLogSink(nullptr);
    return status;
}
