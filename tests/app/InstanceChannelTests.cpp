/*
 * Runs InstanceChannel, RunningCopy and LocalOtherCopies against each other over a real local
 * socket within one process. In most tests RunningCopyThread serves the channel on a worker thread
 * while the test thread connects, sends and reads the outcome back through atomics and a locked
 * list. Two tests put a bare QLocalServer in its place, to play a copy that hangs or replies
 * badly, and one writes raw bytes from a bare QLocalSocket. The last test needs no socket and
 * checks process ids.
 */
#include "app/InstanceChannel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <future>
#include <mutex>

#include "app/AppTestSupport.h"
#include "app/LocalOtherCopies.h"
#include "app/ProgramIdentity.h"
#include "fakes/EventWaiting.h"

namespace mirovan {
namespace {

// The running copy, answering on its own thread so that this thread can play the new
// launch, which waits for answers without an event loop.
class RunningCopyThread {
public:
    // Returns only once listen() has been tried, so a test can read isListening() and connect
    // straight away. The channel lives inside the thread function, which means it is created,
    // served and destroyed on that one thread.
    RunningCopyThread(QString name, PeerCheck check) {
        m_thread.reset(QThread::create([this, name, check] {
            InstanceChannel channel(name, check);
            channel.onOpen = [this](const QStringList& words) {
                std::lock_guard lock(m_mutex);
                m_opened << words;
            };
            channel.onQuit = [this] { m_quits++; };
            // The handlers are set before listening starts, so even the first message finds them
            // in place.
            m_listening = channel.listen();
            // Set after m_listening, because the constructor's wait ends on this flag and
            // isListening() may be read right after.
            m_ready = true;
            while (!m_stop)
                apptest::awaitEvents(std::chrono::milliseconds(20));
        }));
        m_thread->start();
        while (!m_ready)
            QThread::msleep(1);
    }
    // The thread function uses this object's members, so it has to finish before they are
    // destroyed. The stop flag is seen between rounds of event handling.
    ~RunningCopyThread() {
        m_stop = true;
        m_thread->wait();
    }
    bool isListening() const { return m_listening; }
    QStringList opened() {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    int quits() const { return m_quits; }

private:
    // Assigned in the constructor's body, when the members below are already initialised, so the
    // thread can use them from its first line.
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_ready{false}, m_stop{false}, m_listening{false};
    std::atomic<int> m_quits{0};
    std::mutex m_mutex;
    QStringList m_opened;
};

class InstanceChannelTests : public ::testing::Test {
protected:
    InstanceChannelTests() { apptest::ensureApplication(); }
    QTemporaryDir folder;
    // A full path in the test's own temporary folder, so tests running side by side never meet on
    // one socket.
    QString name() const { return folder.filePath(QStringLiteral("mirovan.socket")); }
};

TEST_F(InstanceChannelTests, ALaunchHandsItsLinksAndFilesToTheRunningCopy) {
    RunningCopyThread running(name(), InstanceChannel::defaultPeerCheck());
    ASSERT_TRUE(running.isListening());

    auto copy = RunningCopy::find(name(), InstanceChannel::defaultPeerCheck());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->peer().pid, getpid());
    // The second word holds a space and a non-ASCII letter, which must arrive unchanged.
    const QStringList words{QStringLiteral("mirovan://zoom/in"), QStringLiteral("/p/ä b.mirovan")};
    EXPECT_TRUE(copy->forward(words));
    // Read without waiting: once forward() has returned true, onOpen must already have run.
    EXPECT_EQ(running.opened(), words);

    EXPECT_TRUE(copy->requestQuit());
    // Unlike forward(), requestQuit() may return before the handler has run, so the count is
    // polled for up to 5 seconds.
    const QDeadlineTimer deadline(5000);
    while (running.quits() == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(running.quits(), 1);
}

// A copy that hangs accepts the connection (the kernel does that for it) but never
// reads or answers: asking it to quit must not wait for it, since its end is watched.
TEST_F(InstanceChannelTests, AskingAHungCopyToQuitDoesNotWaitForItsAnswer) {
    std::promise<bool> listening;
    auto listens = listening.get_future();
    std::atomic<bool> release{false};
    std::unique_ptr<QThread> hung(QThread::create([&] {
        QLocalServer server;
        const bool ok = server.listen(name());
        listening.set_value(ok);
        while (ok && !release)
            QThread::msleep(10);
    }));
    hung->start();
    ASSERT_TRUE(listens.get());
    QElapsedTimer elapsed;
    elapsed.start();
    {
        // Accepts whoever answers, so only the missing answer can affect the result.
        auto copy = RunningCopy::find(name(), [](const PeerCredentials&) { return true; });
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->requestQuit());
    }
    EXPECT_LT(elapsed.elapsed(), 500);
    // Must come before the wait, since the thread sleeps in its loop until it sees this flag.
    release = true;
    hung->wait();
}

TEST_F(InstanceChannelTests, NeitherSideTalksToAProcessThatFailsTheCheck) {
    const PeerCheck refuse = [](const PeerCredentials&) { return false; };
    {
        RunningCopyThread running(name(), InstanceChannel::defaultPeerCheck());
        EXPECT_FALSE(RunningCopy::find(name(), refuse));
    }
    {
        RunningCopyThread running(name(), refuse);
        // The launch's own check passes, so it does get a connection; the refusal by the running
        // copy shows only when forward() fails and no words arrive.
        auto copy = RunningCopy::find(name(), InstanceChannel::defaultPeerCheck());
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->forward({QStringLiteral("mirovan://zoom/in")}, 1000));
        EXPECT_TRUE(running.opened().isEmpty());
    }
}

TEST_F(InstanceChannelTests, NobodyAnswersOnAStaleOrMissingSocket) {
    EXPECT_FALSE(RunningCopy::find(name(), InstanceChannel::defaultPeerCheck(), 200));
    {
        RunningCopyThread running(name(), InstanceChannel::defaultPeerCheck());
    }
    EXPECT_FALSE(RunningCopy::find(name(), InstanceChannel::defaultPeerCheck(), 200));
    InstanceChannel channel(name());
    EXPECT_TRUE(channel.listen());  // takes the name over
}

TEST_F(InstanceChannelTests, ThisProcessDoesNotCountAsAnotherCopy) {
    // The answering copy has this process's own pid, so it is reachable and still must not be
    // listed.
    RunningCopyThread running(name(), InstanceChannel::defaultPeerCheck());
    InstanceChannel ours(name());
    LocalOtherCopies copies(ours, name(), InstanceChannel::defaultPeerCheck());
    EXPECT_TRUE(copies.list().empty());
}

// Another program on the socket can send anything: a member of the wrong type is refused
// like any other malformed message, and the running copy goes on answering.
TEST_F(InstanceChannelTests, AMessageWithMembersOfTheWrongTypeIsRefused) {
    RunningCopyThread running(name(), InstanceChannel::defaultPeerCheck());
    for (const char* message : {"{\"quit\":\"yes\"}\n", "{\"quit\":1,\"open\":{}}\n", "{\"open\":\"x\"}\n"}) {
        QLocalSocket peer;
        peer.connectToServer(name());
        ASSERT_TRUE(peer.waitForConnected(1000));
        // Written through a plain socket, so the bytes arrive exactly as spelled here.
        peer.write(message);
        peer.waitForBytesWritten(1000);
        // The result is left unchecked because a refusal may come as a reply without "ok" or as no
        // reply.
        peer.waitForReadyRead(1000);
        EXPECT_FALSE(peer.readAll().contains("ok")) << message;
    }
    auto copy = RunningCopy::find(name(), InstanceChannel::defaultPeerCheck());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->forward({QStringLiteral("mirovan://zoom/in")}));
    EXPECT_EQ(running.quits(), 0);
}

TEST_F(InstanceChannelTests, AReplyWithMembersOfTheWrongTypeIsNoAnswer) {
    std::promise<bool> listening;
    auto listens = listening.get_future();
    std::unique_ptr<QThread> answering(QThread::create([&] {
        QLocalServer server;
        const bool ok = server.listen(name());
        listening.set_value(ok);
        if (!ok || !server.waitForNewConnection(5000))
            return;
        QLocalSocket* socket = server.nextPendingConnection();
        // Collects input until a whole line is there, and gives up after 5 seconds of silence or
        // when the client disconnects.
        while (!socket->canReadLine() && socket->waitForReadyRead(5000)) {
        }
        socket->readAll();
        socket->write("{\"ok\":\"yes\"}\n");
        socket->waitForBytesWritten(1000);
        // Keeps the connection open for up to 2 seconds, so the client can read the reply before
        // the socket goes away.
        socket->waitForDisconnected(2000);
    }));
    answering->start();
    if (!listens.get()) {
        // Joined before FAIL leaves the test, because destroying a QThread that still runs aborts
        // the program.
        answering->wait();
        FAIL() << "no server";
    }
    {
        auto copy = RunningCopy::find(name(), [](const PeerCredentials&) { return true; });
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->forward({QStringLiteral("mirovan://zoom/in")}, 2000));
    }
    answering->wait();
}

TEST(ProgramIdentityTests, RecognisesOnlyLiveCopiesOfThisProgram) {
    EXPECT_TRUE(isCopyOfThisProgram(getpid()));
    // To kill(), 0 and -1 mean groups of processes rather than one, so neither may pass as a live
    // copy.
    EXPECT_FALSE(isCopyOfThisProgram(0));
    EXPECT_FALSE(isCopyOfThisProgram(-1));

    pid_t child = 0;
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "5";
    char* argv[] = {sleepPath, seconds, nullptr};
    ASSERT_EQ(posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
    EXPECT_FALSE(isCopyOfThisProgram(child));  // ours, but another program
    kill(child, SIGKILL);
    // A killed child keeps its pid as a zombie until it is reaped, so only after this call is it
    // gone.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(isCopyOfThisProgram(child));  // gone
}

}  // namespace
}  // namespace mirovan
