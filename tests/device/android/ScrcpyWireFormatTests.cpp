/*
 * Pins the byte layout of messages sent to scrcpy and the parsing of what comes back. The control
 * tests compare whole messages with hand-written bytes, then check the number conversions behind
 * them at their edges. The stream tests feed raw headers and a 64-byte name field to the parsers.
 * Numbers are big-endian throughout, so 1080 by 2400 appears as 04 38 09 60.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "device/android/ScrcpySessionError.h"
#include "device/android/ScrcpyStreamFormat.h"

using namespace mirovan;
namespace control = mirovan::scrcpy_control;
namespace stream = mirovan::scrcpy_stream;

namespace {

// Each int is cut to its low eight bits, so a value outside 0 to 255 would silently expect a
// different byte.
Bytes hex(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

const AndroidScreenSize phoneSize{1080, 2400};

}  // namespace

TEST(ScrcpyControlMessages, TouchIsByteExact) {
    using A = AndroidTouchAction;
    // The negative x is clamped to 0 and 10.5 rounds up to 11 (0x0B). Bytes 2 to 9 hold one
    // eight-byte value that ends in FD while the flag is false.
    EXPECT_EQ(control::touchMessage(A::down, phoneSize, false, -5, 10.5),
              hex({0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x00, 0x0B, 0x04, 0x38, 0x09, 0x60, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const Bytes up = control::touchMessage(A::up, phoneSize, true, 1, 2);
    ASSERT_EQ(up.size(), 32u);
    EXPECT_EQ(up[1], 1);
    // With the flag set to true the eight-byte value ends in FE instead of FD.
    EXPECT_EQ(up[9], 0xFE);
    // The two bytes that are FF FF for a down touch must be zero for an up touch.
    EXPECT_EQ(up[22], 0);
    EXPECT_EQ(up[23], 0);
}

TEST(ScrcpyControlMessages, KeyTextScrollAndClipboardAreByteExact) {
    // The second byte runs opposite to the flag: true gives 0 and false gives 1.
    EXPECT_EQ(control::keyMessage(3, true), hex({0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(control::keyMessage(3, false), hex({0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(control::scrollMessage(phoneSize, 100, 200, 0, 16),
              hex({0x03, 0, 0, 0, 0x64, 0, 0, 0, 0xC8, 0x04, 0x38, 0x09, 0x60, 0, 0, 0x7F, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(control::textMessage(""), hex({1, 0, 0, 0, 0}));
    // The length counts UTF-8 bytes, not characters: this single letter takes two bytes, so the
    // length is 2.
    EXPECT_EQ(control::textMessage("\xC3\xA9"), hex({1, 0, 0, 0, 2, 0xC3, 0xA9}));
    EXPECT_EQ(control::clipboardMessage("ab"), hex({9, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0x61, 0x62}));
}

TEST(ScrcpyControlMessages, CoordinateAndScrollConversions) {
    struct Case { double in; uint32_t out; };
    // Halves round up, values outside the unsigned 32-bit range clamp to its ends, and NaN becomes
    // 0.
    for (auto [in, out] : {Case{-5, 0}, Case{10.5, 11}, Case{10.49, 10}, Case{1e12, UINT32_MAX},
                           Case{std::nan(""), 0}, Case{INFINITY, UINT32_MAX}})
        EXPECT_EQ(control::coordinate(in), out) << in;
    struct Amount { double in; int16_t out; };
    // One unit is worth 2048, so 0.5 gives 1024 and 8 gives 16384. 16 would give 32768, one more
    // than int16_t holds, and so stops at 32767, while -16 fits exactly.
    for (auto [in, out] : {Amount{16, 32767}, Amount{8, 16384}, Amount{0.5, 1024}, Amount{-16, -32768},
                           Amount{-40, -32768}, Amount{-8, -16384}, Amount{std::nan(""), 0}})
        EXPECT_EQ(control::scrollAmount(in), out) << in;
    EXPECT_EQ(androidTouchActionFromRaw(2), AndroidTouchAction::move);
    EXPECT_EQ(androidTouchActionFromRaw(3), std::nullopt);
}

TEST(ScrcpyStreamFormat, DeviceNamesStopAtZeroAndRepairUTF8) {
    Bytes name(64, 0);
    std::copy_n("Phone", 5, name.begin());
    EXPECT_EQ(stream::deviceName(name), "Phone");
    // A name that fills all 64 bytes has no terminating zero, so the field's length has to end it.
    EXPECT_EQ(stream::deviceName(Bytes(64, 'x')), std::string(64, 'x'));
    Bytes broken(64, 0);
    // 0xC3 opens a two-byte character that 0x28 cannot continue. Only the first byte is replaced;
    // the second survives as "(".
    broken[0] = 0xC3;
    broken[1] = 0x28;
    EXPECT_EQ(stream::deviceName(broken), "\xEF\xBF\xBD(");
}

TEST(ScrcpyStreamFormat, SessionHeadersAndPacketHeaders) {
    const Bytes header = hex({0x80, 0, 0, 0, 0, 0, 0x04, 0x38, 0, 0, 0x09, 0x60});
    EXPECT_EQ(stream::parseSessionHeader(header), phoneSize);
    // In turn: the top bit of the first byte is missing, the width is 0, the width is 65536 (00 01
    // 00 00), and the header is shorter than 12 bytes.
    for (Bytes bad : {hex({0x00, 0, 0, 0, 0, 0, 0x04, 0x38, 0, 0, 0x09, 0x60}),
                      hex({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x60}),
                      hex({0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x09, 0x60}), hex({0x80, 0, 0})}) {
        try {
            stream::parseSessionHeader(bad);
            // Unlike FAIL, this does not return from the test, so the remaining headers are still
            // tried.
            ADD_FAILURE();
        } catch (const ScrcpySessionError& e) {
            EXPECT_EQ(e.kind(), ScrcpySessionError::Kind::invalidSessionHeader);
        }
    }
    const auto config = stream::parsePacketHeader(hex({0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20}));
    EXPECT_TRUE(config.isConfig);
    EXPECT_EQ(config.presentationTime, 0u);
    EXPECT_EQ(config.payloadSize, 32u);
    // 0F 42 40 is 1,000,000 and 10 00 is 4096.
    const auto frame = stream::parsePacketHeader(hex({0, 0, 0, 0, 0, 0x0F, 0x42, 0x40, 0, 0, 0x10, 0}));
    EXPECT_FALSE(frame.isConfig);
    EXPECT_EQ(frame.presentationTime, 1000000u);
    EXPECT_EQ(frame.payloadSize, 4096u);
    // The top bit alone decides: 0xC0 also carries the config bit 0x40 and still counts as a
    // session header.
    EXPECT_TRUE(stream::isSessionHeader(hex({0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    // The flag bits share the first byte with the time, so they must be masked off to leave 5.
    EXPECT_EQ(stream::parsePacketHeader(hex({0xA0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1})).presentationTime, 5u);
}
