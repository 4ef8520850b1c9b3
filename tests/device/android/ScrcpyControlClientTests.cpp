/*
 * Runs a control client over a loopback TCP connection whose other end the test holds as a plain
 * descriptor. Messages are queued first and writeQueued() then drains them on a second thread, so
 * its return or its exception reaches the test through a future with a time limit.
 */
#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <unistd.h>

#include "device/android/ScrcpyControlClient.h"
#include "fakes/LoopbackListener.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace std::chrono_literals;
namespace control = mirovan::scrcpy_control;

TEST(ScrcpyControlClient, WritesQueuedMessagesInOrderUntilClosed) {
    LoopbackListener listener;
    ScrcpyControlClient client(TCPSocket::open(listener.port()));
    const int peer = listener.accept();
    client.sendKey(3, true);
    client.sendText("ab");
    client.sendScroll({1080, 2400}, 100, 200, 0, 16);
    auto writer = std::async(std::launch::async, [&] { client.writeQueued(); });

    // Built with the same message functions the client's protocol uses, so this checks order and
    // completeness rather than the layout of each message.
    Bytes expected = control::keyMessage(3, true);
    for (const Bytes& part : {control::textMessage("ab"), control::scrollMessage({1080, 2400}, 100, 200, 0, 16)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(receiveExactly(peer, expected.size()), expected);

    // writeQueued() keeps waiting for more after the last message, so it returns only once the
    // client is closed.
    client.close();
    ASSERT_EQ(writer.wait_for(5s), std::future_status::ready);
    EXPECT_NO_THROW(writer.get());
    ::close(peer);
}

TEST(ScrcpyControlClient, AFailedWriteEndsTheWriterWithTheSocketsError) {
    LoopbackListener listener;
    ScrcpyControlClient client(TCPSocket::open(listener.port()));
    // The phone resets the connection: the next write fails at once.
    const int peer = listener.accept();
    // Linger switched on with a time of zero makes close() send a reset instead of an orderly end
    // of stream.
    const linger reset{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(peer);

    client.sendKey(4, true);
    auto writer = std::async(std::launch::async, [&] { client.writeQueued(); });
    ASSERT_EQ(writer.wait_for(5s), std::future_status::ready);
    try {
        writer.get();
        FAIL();
    } catch (const TCPSocketError& error) {
        EXPECT_EQ(error.kind(), TCPSocketError::Kind::writeFailed);
        EXPECT_TRUE(std::string(error.what()).starts_with("The control connection failed while writing ("));
    }
}
