#include <gtest/gtest.h>

#include "model/phone/FingerTracker.h"
#include "model/phone/GeteventParser.h"

namespace mirovan {
namespace {

using Phase = PhysicalTouch::Phase;

const char* listing =
    "add device 1: /dev/input/event3\r\n"
    "  name:     \"touchscreen\"\r\n"
    "    ABS (0003): ABS_MT_SLOT           : value 0, min 0, max 1, fuzz 0, flat 0, resolution 0\r\n"
    "                ABS_MT_POSITION_X     : value 0, min 0, max 1079, fuzz 0, flat 0, resolution 0\r\n"
    "                ABS_MT_POSITION_Y     : value 0, min 0, max 2399, fuzz 0, flat 0, resolution 0\r\n"
    "add device 2: /dev/input/event4\n"
    "                ABS_MT_POSITION_X     : value 0, min 0\n"
    "                ABS_MT_POSITION_Y     : value 0, min 0, max 10\n"
    "add device 3: /dev/input/event5\n"
    "                ABS_MT_POSITION_Y     : value 0, min 0, max 10\n";

TEST(GeteventParser, CapabilitiesListOnlyDevicesWithBothAxes) {
    const auto ranges = GeteventParser::parseCapabilities(listing);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges.at("/dev/input/event3"), (GeteventParser::AxisRange{1079, 2399, 1}));
}

std::vector<PhysicalTouch> feed(GeteventParser& parser, std::initializer_list<const char*> lines) {
    std::vector<PhysicalTouch> touches;
    for (const char* line : lines)
        for (const auto& touch : parser.parseEventLine(line))
            touches.push_back(touch);
    return touches;
}

TEST(GeteventParser, ADownAMoveAndAnUpOfTwoFingersInSlotOrder) {
    GeteventParser parser(GeteventParser::parseCapabilities(listing));
    const Point first{540.0 / 1079, 1200.0 / 2399};
    EXPECT_EQ(feed(parser, {"/dev/input/event3: EV_ABS ABS_MT_SLOT 00000001",
                            "/dev/input/event3: EV_ABS ABS_MT_TRACKING_ID 00000006",
                            "/dev/input/event3: EV_ABS ABS_MT_POSITION_X 00000000",
                            "/dev/input/event3: EV_ABS ABS_MT_SLOT 00000000",
                            "/dev/input/event3: EV_ABS ABS_MT_TRACKING_ID 00000005",
                            "/dev/input/event3: EV_ABS ABS_MT_POSITION_X 0000021c",
                            "/dev/input/event3: EV_ABS ABS_MT_POSITION_Y 000004b0",
                            "/dev/input/event4: EV_ABS ABS_MT_POSITION_Y 00000001",
                            "/dev/input/event3: EV_SYN SYN_REPORT 00000000"}),
              (std::vector<PhysicalTouch>{{Phase::down, first, 0}, {Phase::down, {0, 0}, 1}}));
    EXPECT_TRUE(feed(parser, {"/dev/input/event3: EV_SYN SYN_REPORT 00000000"}).empty());
    // A slot beyond the listed range is ignored; a coordinate past the maximum is clamped.
    EXPECT_EQ(feed(parser, {"/dev/input/event3: EV_ABS ABS_MT_SLOT 00000007",
                            "/dev/input/event3: EV_ABS ABS_MT_TRACKING_ID 00000009",
                            "/dev/input/event3: EV_ABS ABS_MT_SLOT 00000001",
                            "/dev/input/event3: EV_ABS ABS_MT_POSITION_X 00000500",
                            "/dev/input/event3: EV_SYN SYN_REPORT 00000000"}),
              (std::vector<PhysicalTouch>{{Phase::move, {1, 0}, 1}}));
    EXPECT_EQ(feed(parser, {"/dev/input/event3: EV_KEY BTN_TOUCH UP", "/dev/input/event3: EV_SYN SYN_REPORT 00000000"}),
              (std::vector<PhysicalTouch>{{Phase::up, first, 0}, {Phase::up, {1, 0}, 1}}));
}

TEST(FingerTracker, TheFirstFingerLeadsAndOthersAreOnlyListed) {
    FingerTracker tracker;
    EXPECT_EQ(tracker.update({Phase::move, {0.1, 0.1}, 0}), std::nullopt);
    EXPECT_TRUE(tracker.update({Phase::down, {0.2, 0.2}, 1}));
    EXPECT_EQ(tracker.update({Phase::down, {0.3, 0.3}, 0}), std::nullopt);
    EXPECT_EQ(tracker.otherFingers(), (std::vector<Point>{{0.3, 0.3}}));
    EXPECT_TRUE(tracker.update({Phase::up, {0.2, 0.2}, 1}));
    // The finger still down does not take over.
    EXPECT_EQ(tracker.update({Phase::move, {0.4, 0.4}, 0}), std::nullopt);
    EXPECT_EQ(tracker.otherFingers(), (std::vector<Point>{{0.4, 0.4}}));
}

}  // namespace
}  // namespace mirovan
