/*
 * Runs the socket against a real listener on the loopback interface and checks which error kind
 * each failure gives. The peer's side is driven by hand, so a test decides when data arrives and
 * when the connection ends. The later tests use several threads on one socket, to check that close
 * interrupts a read and that writes do not mix.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <unistd.h>

#include "device/android/TCPSocket.h"
#include "fakes/LoopbackListener.h"

using namespace mirovan;
using mirovan::testing::LoopbackListener;

namespace {

// Other exception types pass straight through, and an action that succeeds ends in logic_error, so
// a missing failure cannot look like an expected one.
TCPSocketError::Kind failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TCPSocketError& error) {
        return error.kind();
    }
    throw std::logic_error("no socket error");
}

}  // namespace

TEST(TCPSocket, ConnectWithoutAttemptsOrListenerFails) {
    EXPECT_EQ(failureOf([] { TCPSocket::connect(1, 0); }), TCPSocketError::Kind::connectionTimedOut);
    const uint16_t port = mirovan::testing::unusedPort();
    const auto start = std::chrono::steady_clock::now();
    try {
        TCPSocket::connect(port, 3);
        FAIL();
    } catch (const TCPSocketError& error) {
        EXPECT_EQ(error.kind(), TCPSocketError::Kind::connectionFailed);
        EXPECT_EQ(error.errorNumber(), ECONNREFUSED);
        EXPECT_TRUE(std::string(error.what()).starts_with("Can't reach the phone ("));
    }
    // A refusal on loopback comes back at once, so 200 ms for three attempts shows that connect
    // pauses between them.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(TCPSocket, ReadsExactlyAndReportsAnEarlyClose) {
    LoopbackListener listener;
    auto peer = std::async([&] {
        const int fd = listener.accept();
        mirovan::testing::sendAll(fd, std::string("helloworld"));
        ::close(fd);
    });
    auto socket = TCPSocket::open(listener.port());
    EXPECT_TRUE(socket->readExactly(0).empty());
    EXPECT_EQ(socket->readExactly(5), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    // Waits until the peer has sent everything and closed, so exactly "world" and the end of the
    // stream are left.
    peer.get();
    try {
        // Five of the twelve bytes can still be read; a partial result must become an error, not a
        // short return.
        socket->readExactly(12);
        FAIL();
    } catch (const TCPSocketError& error) {
        EXPECT_EQ(error.kind(), TCPSocketError::Kind::connectionClosed);
        EXPECT_STREQ(error.what(), "The Android device closed the connection.");
    }
}

TEST(TCPSocket, CloseWakesABlockedReaderAndLaterCallsFailWithoutTheDescriptor) {
    LoopbackListener listener;
    auto accepted = std::async([&] { return listener.accept(); });
    auto socket = TCPSocket::open(listener.port());
    const int peer = accepted.get();
    // The explicit policy gives the reader its own thread. A deferred task would first run in get,
    // after the close.
    auto reader = std::async(std::launch::async, [&] {
        return failureOf([&] { socket->readExactly(4); });
    });
    // Gives the reader time to block inside the read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    socket->close();
    // Closing twice must do no harm.
    socket->close();
    EXPECT_EQ(reader.get(), TCPSocketError::Kind::connectionClosed);
    // After a close the two directions differ: writing reports writeFailed, reading
    // connectionClosed.
    EXPECT_EQ(failureOf([&] { socket->write({1}); }), TCPSocketError::Kind::writeFailed);
    EXPECT_EQ(failureOf([&] { socket->readExactly(1); }), TCPSocketError::Kind::connectionClosed);
    ::close(peer);
}

TEST(TCPSocket, ConcurrentWritesArriveWhole) {
    LoopbackListener listener;
    auto accepted = std::async([&] { return listener.accept(); });
    auto socket = TCPSocket::open(listener.port());
    const int peer = accepted.get();
    constexpr int messages = 200;
    auto writer = [&](uint8_t tag) {
        for (int i = 0; i < messages; ++i)
            socket->write(Bytes(32, tag));
    };
    // Nobody reads until both writers have joined, so all 12,800 bytes must fit in the socket
    // buffers; many more messages could block the writers for good.
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    socket->close();
    const auto received = mirovan::testing::receiveAll(peer);
    ASSERT_EQ(received.size(), 2u * messages * 32);
    // Each 32-byte block must consist of its own first byte; a write split by the other thread
    // would mix 'a' and 'b'.
    for (size_t offset = 0; offset < received.size(); offset += 32)
        EXPECT_EQ(Bytes(received.begin() + offset, received.begin() + offset + 32), Bytes(32, received[offset]));
    ::close(peer);
}

TEST(TCPSocket, WriteToAClosedPeerFailsWithoutASignal) {
    LoopbackListener listener;
    auto accepted = std::async([&] { return listener.accept(); });
    auto socket = TCPSocket::open(listener.port());
    ::close(accepted.get());
    // The first writes may succeed, because the peer's reset takes a moment to arrive, hence the
    // loop. A SIGPIPE would end the whole test process instead of giving an error.
    EXPECT_EQ(failureOf([&] {
                  for (int i = 0; i < 1000; ++i)
                      socket->write(Bytes(4096, 0));
              }),
              TCPSocketError::Kind::writeFailed);
}
