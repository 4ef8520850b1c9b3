/*
 * Checks how a key frame is recognised from the bytes of an H.264 packet, first on short
 * hand-written packets that cover the edge cases, then on a stream from a real encoding, where the
 * first of five pictures has to be the one key frame.
 */
#include "media/recording/PhonePacket.h"

#include <gtest/gtest.h>

#include <vector>

#include "fakes/H264TestStream.h"

namespace mirovan {
namespace {

TEST(PhonePacketTests, AKeyFrameIsAPictureWhoseFirstSliceIsIDR) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool isKeyFrame;
    };
    // H.264 keeps the unit type in the low five bits of the byte after the start code, so 0x65 and
    // 0x25 both mean type 5, an IDR slice. Units that aren't slices are skipped, and data without
    // a slice is no key frame.
    const std::vector<Case> cases = {
        {"IDR slice after a delimiter and SEI", {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x06, 0x05, 0x10, 0, 0, 1, 0x65, 0x88}, true},
        {"IDR slice with a three-byte start code", {0, 0, 1, 0x25, 0xB8}, true},
        {"non-IDR slice", {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 0, 1, 0x41, 0x9A}, false},
        // The first slice decides; later bytes of the picture are not looked at.
        {"non-IDR slice followed by IDR-looking bytes", {0, 0, 0, 1, 0x41, 0x9A, 0, 0, 1, 0x65, 0x88}, false},
        {"parameter sets only", {0, 0, 0, 1, 0x67, 0x42, 0, 0, 0, 1, 0x68, 0xCE}, false},
        {"no start code", {0x65, 0x88, 0x84, 0x00}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isH264KeyFrame(c.bytes), c.isKeyFrame) << c.name;
}

TEST(PhonePacketTests, OnlyTheFirstPictureOfAnEncodedStreamIsAKeyFrame) {
    const auto stream = testing::H264TestStream::make(320, 640, 5);
    for (size_t i = 0; i < stream.frames.size(); ++i)
        EXPECT_EQ(isH264KeyFrame(stream.frames[i]), i == 0) << "frame " << i;
}

}  // namespace
}  // namespace mirovan
