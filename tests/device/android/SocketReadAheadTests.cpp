#include <gtest/gtest.h>

#include <future>
#include <numeric>
#include <unistd.h>

#include "device/android/SocketReadAhead.h"
#include "fakes/LoopbackListener.h"

using namespace mirovan;
using mirovan::testing::LoopbackListener;

// Reads of every size against a small buffer: inside one gulp, across gulps, as large as
// the buffer (straight from the socket) and right after bytes the buffer still holds.
TEST(SocketReadAhead, HandsOutTheStreamInOrderWhateverTheReadSizes) {
    Bytes sent(200);
    std::iota(sent.begin(), sent.end(), uint8_t{0});
    LoopbackListener listener;
    auto peer = std::async(std::launch::async, [&] {
        const int fd = listener.accept();
        // In pieces, so that gulps end at odd places.
        for (size_t at = 0; at < sent.size(); at += 13) {
            mirovan::testing::sendAll(fd, sent.data() + at, std::min<size_t>(13, sent.size() - at));
            usleep(1000);
        }
        ::close(fd);
    });
    auto socket = TCPSocket::open(listener.port());
    SocketReadAhead stream(*socket, 16);
    Bytes received;
    for (const size_t count : {0, 3, 12, 16, 1, 40, 5, 15, 17, 31, 60}) {
        Bytes piece(count);
        stream.readExactly(piece.data(), count);
        received.insert(received.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(received, sent);
    peer.get();
    uint8_t more = 0;
    try {
        stream.readExactly(&more, 1);
        FAIL();
    } catch (const TCPSocketError& error) {
        EXPECT_EQ(error.kind(), TCPSocketError::Kind::connectionClosed);
    }
}
