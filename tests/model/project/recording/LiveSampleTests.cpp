/*
 * Checks how a LiveSample goes to JSON and back, by decoding a text, encoding the result and
 * comparing. Optional members may be absent, required ones must be present with the right type,
 * and points outside 0 to 1 are kept as they are.
 */
#include <gtest/gtest.h>

#include "model/project/recording/LiveSample.h"

namespace mirovan {
namespace {

TEST(LiveSampleCodingTest, OptionalPointerAndFingersAreLeftOutWhenAbsent) {
    const char* text = R"({"time":1.5,"focus":[0.5,0.5],"zoom":1,"showsPhone":true,"isPressed":false,"isResting":true})";
    auto sample = decodeJson<LiveSample>(parseJson(text));
    EXPECT_EQ(sample.pointer, std::nullopt);
    EXPECT_EQ(sample.fingers, std::nullopt);
    EXPECT_EQ(writeJson(encodeJson(sample)),
              R"({"focus":[0.5,0.5],"isPressed":false,"isResting":true,"showsPhone":true,"time":1.5,"zoom":1})");

    // An explicit null pointer must decode to the same value as a missing one.
    auto withNull = decodeJson<LiveSample>(parseJson(
        R"({"time":1.5,"focus":[0.5,0.5],"zoom":1,"showsPhone":true,"pointer":null,"isPressed":false,"isResting":true})"));
    EXPECT_EQ(withNull, sample);
}

TEST(LiveSampleCodingTest, PointerOutsideScreenAndFingersRoundTrip) {
    LiveSample sample;
    sample.time = 2;
    sample.pointer = Point{1.2, -0.1};
    sample.fingers = std::vector<Point>{{0.1, 0.2}, {0.3, 0.4}};
    EXPECT_EQ(decodeJson<LiveSample>(encodeJson(sample)), sample);

    LiveSample swapped = sample;
    // The same two points in the other order: equality depends on the order of the fingers, not
    // just on which points are there.
    swapped.fingers = std::vector<Point>{{0.3, 0.4}, {0.1, 0.2}};
    EXPECT_NE(swapped, sample);
}

TEST(LiveSampleCodingTest, MissingRequiredMemberFails) {
    EXPECT_THROW(decodeJson<LiveSample>(parseJson(
                     R"({"time":1.5,"focus":[0.5,0.5],"zoom":1,"showsPhone":true,"isPressed":false})")),
                 JsonDecodeError);
    // The first text lacks isResting. This one has all members, but time is a string, which must
    // not be converted to a number.
    EXPECT_THROW(decodeJson<LiveSample>(parseJson(
                     R"({"time":"1.5","focus":[0.5,0.5],"zoom":1,"showsPhone":true,"isPressed":false,"isResting":true})")),
                 JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
