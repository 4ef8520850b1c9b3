/*
 * Starts a private D-Bus daemon, puts a fake file manager on it and checks what showInFiles asks
 * of it. Two connections to that bus play the two sides: one owns the service name and the object,
 * the other makes the calls. The fake answers the first call; then its name is given up, and the
 * same call must end in the callback that opens the folder.
 */
#include <mutex>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "platform/QtEventLoop.h"
#include "platform/qt/ShowInFiles.h"

namespace mirovan {
namespace {

using testing::spinUntil;

// A file manager on the bus that remembers what it was asked to show.
class FakeFileManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning false tells Qt the message was not handled. A virtual object gets no automatic
    // reply, so one is sent by hand before true is returned; otherwise the caller would be left
    // waiting for an answer.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.FileManager1" || message.member() != "ShowItems")
            return false;
        {
            std::lock_guard lock(m_mutex);
            m_shown = message.arguments();
        }
        connection.send(message.createReply());
        return true;
    }
    QList<QVariant> shown() const {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }

private:
    mutable std::mutex m_mutex;
    QList<QVariant> m_shown;
};

// A session bus of the test's own, so the desktop's file manager is never asked.
class PrivateBus {
public:
    PrivateBus() {
        // The daemon prints its address to descriptor 1, standard output, where readLine finds it.
        // Without forking it stays the direct child of m_daemon, so kill reaches it.
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        // If the start or the first output takes longer than 5 seconds, the address stays empty
        // and the test stops at its first assertion.
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QString address;

private:
    QProcess m_daemon;
};

TEST(ShowInFiles, AsksTheFileManagerToShowTheFileAndOpensTheFolderWhenNoneAnswers) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    testing::ensureCoreApplication();
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    QDBusConnection manager = QDBusConnection::connectToBus(bus.address, QStringLiteral("fileManager"));
    QDBusConnection caller = QDBusConnection::connectToBus(bus.address, QStringLiteral("caller"));
    ASSERT_TRUE(manager.isConnected() && caller.isConnected());
    FakeFileManager fake;
    // The object is registered before the name, so whoever finds the service also finds the object
    // behind it.
    ASSERT_TRUE(manager.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    std::vector<std::filesystem::path> opened;
    const auto record = [&opened](const std::filesystem::path& folder) { opened.push_back(folder); };
    const std::filesystem::path movie = "/tmp/Movies/My Demo #2.mp4";
    showInFiles(movie, caller, record);
    ASSERT_TRUE(spinUntil([&] { return !fake.shown().isEmpty(); }, 10000));
    const QList<QVariant> arguments = fake.shown();
    ASSERT_EQ(arguments.size(), 2);
    // The space becomes %20 and the hash %23; a bare hash would begin a URL fragment and cut the
    // file name short.
    EXPECT_EQ(arguments[0].toStringList(), QStringList{"file:///tmp/Movies/My%20Demo%20%232.mp4"});
    EXPECT_EQ(arguments[1].toString(), QString());
    // One more turn of the loop lets a fallback that was wrongly queued show itself before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());

    // Without a file manager on the bus the folder opens instead.
    manager.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    showInFiles(movie, caller, record);
    ASSERT_TRUE(spinUntil([&] { return !opened.empty(); }, 10000));
    EXPECT_EQ(opened, std::vector<std::filesystem::path>{"/tmp/Movies"});

    // Qt keeps named connections until they are disconnected by name, so they are closed here
    // while the daemon still runs.
    manager.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fileManager"));
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
}

}  // namespace
}  // namespace mirovan
