/*
 * Checks second fingers in both directions: a pinch made in the viewer goes to the phone as scrcpy
 * touch messages, and two fingers on the phone's panel show up in the viewer. In both cases
 * otherFingers holds the second finger in fractions of the picture.
 */
#include <gtest/gtest.h>

#include "device/viewer/DeviceViewerFixture.h"
#include "fakes/FakeTouchPanel.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;
using namespace std::chrono_literals;

namespace {

class PhoneFingersTests : public DeviceViewerFixture {};

TEST_F(PhoneFingersTests, APinchOnAnAndroidPhoneSendsTheSecondFingerAndForgetsItOnLift) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());

    // The picture is 64x96, so (32, 48) is its middle, (0.5, 0.5).
    viewer.sendPinchFinger(AndroidTouchAction::down, 32, 48);
    EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.5, 0.5}}));
    viewer.sendPinchFinger(AndroidTouchAction::move, 16, 24);
    EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.25, 0.25}}));
    viewer.sendPinchFinger(AndroidTouchAction::up, 16, 24);
    EXPECT_TRUE(viewer.otherFingers.get().empty());
    // Three touch messages of 32 bytes.
    const auto bytes = phone.scrcpy.waitForControlBytes(3 * 32, 10s);
    ASSERT_EQ(bytes.size(), 3u * 32);
    for (size_t message = 0; message < 3; ++message) {
        EXPECT_EQ(bytes[message * 32], 2) << message;
        // Byte 1 is the action: 0 down, 2 move, 1 up.
        EXPECT_EQ(bytes[message * 32 + 1], message == 0 ? 0 : message == 1 ? 2 : 1) << message;
        EXPECT_EQ(bytes[message * 32 + 9], 0xFE) << message;  // pointer id -2: the second finger
    }
}

TEST_F(PhoneFingersTests, TwoFingersOnThePhoneArriveAsTheLeadTouchAndASecondFinger) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CRLF");
        FakePhone phone(stream(portrait));
        touchTwoFingers(phone.device, lineEnd);
        ASSERT_TRUE(server.connect(phone.device.serial()));
        DeviceViewerModel& viewer = makeModel();
        std::vector<PointerEvent> touches;
        // Connected before the connection starts, so the first touch cannot be missed.
        const Connection touchWatch =
            viewer.physicalTouches.connect([&](const PointerEvent& event) { touches.push_back(event); });
        viewer.startConnection();
        ASSERT_TRUE(waitFor([&] { return !viewer.otherFingers.get().empty(); }));
        // Only the lead finger arrives as a pointer event.
        EXPECT_EQ(touches, (std::vector<PointerEvent>{{PointerEvent::Kind::down, Point{0.25, 0.25}}}));
        EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.75, 0.75}}));
        // The fixture owns the model, which would otherwise outlive this round's phone and
        // touches.
        model.reset();
    }
}

}  // namespace
