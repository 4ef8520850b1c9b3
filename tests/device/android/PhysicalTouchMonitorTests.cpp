#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/android/PhysicalTouchMonitor.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/PrivateADBServer.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Phase = PhysicalTouch::Phase;

struct ReceivedTouches {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<PhysicalTouch> touches;

    void add(const PhysicalTouch& touch) {
        std::lock_guard guard(lock);
        touches.push_back(touch);
        changed.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 20s, [&] { return touches.size() >= count; });
    }
};

// A two-finger gesture with CR LF line ends (no shell protocol v2), a line split over two
// chunks, and noise from another input device.
TEST(PhysicalTouchMonitor, ATwoFingerGestureWithCRLFArrivesInOrder) {
    testing::FakeADBDevice device;
    device.shellOutput = [](const std::string& line) -> std::string {
        if (line != "getevent -lp")
            return "";
        return "add device 1: /dev/input/event2\r\n"
               "  ABS_MT_SLOT : value 0, min 0, max 9\r\n"
               "  ABS_MT_POSITION_X : value 0, min 0, max 999, fuzz 0\r\n"
               "  ABS_MT_POSITION_Y : value 0, min 0, max 1999, fuzz 0\r\n";
    };
    device.longRunningShell = [](const std::string& line, testing::FakeADBStream& stream) {
        if (line != "getevent -l")
            return false;
        stream.write("/dev/input/event0: EV_KEY KEY_POWER DOWN\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_SLOT 00000000\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_TRACKING_ID 00000001\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_POSITION_X 000001f4\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_POSITION_Y 000003e8\r\n"
                     "/dev/input/event2: EV_SYN SYN_REPO");
        stream.write("RT 00000000\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_SLOT 00000001\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_TRACKING_ID 00000002\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_POSITION_X 00000000\r\n"
                     "/dev/input/event2: EV_SYN SYN_REPORT 00000000\r\n"
                     "/dev/input/event2: EV_ABS ABS_MT_TRACKING_ID ffffffff\r\n"
                     "/dev/input/event2: EV_SYN SYN_REPORT 00000000\r\n");
        while (!stream.readSome().empty()) {
        }
        return true;
    };
    testing::PrivateADBServer adb;
    ASSERT_TRUE(adb.connect(device.serial()));

    ReceivedTouches received;
    auto monitor = PhysicalTouchMonitor::make([&](const PhysicalTouch& touch) { received.add(touch); });
    monitor->start(adb.client(), device.serial());
    ASSERT_TRUE(received.waitFor(3));
    monitor->stop();
    const Point first{500.0 / 999, 1000.0 / 1999};
    EXPECT_EQ(received.touches, (std::vector<PhysicalTouch>{
                                    {Phase::down, first, 0}, {Phase::down, {0, 0}, 1}, {Phase::up, {0, 0}, 1}}));
}

// The device viewer stops the monitor when it tears the phone down, which may come while
// a start on a worker still waits for adb: that start must not leave getevent running.
TEST(PhysicalTouchMonitor, AStopWhileAStartWaitsForAdbEndsWhatTheStartBegins) {
    std::mutex lock;
    std::condition_variable changed;
    bool listing = false;
    bool released = false;
    testing::FakeADBDevice device;
    device.shellOutput = [&](const std::string& line) -> std::string {
        if (line != "getevent -lp")
            return "";
        std::unique_lock guard(lock);
        listing = true;
        changed.notify_all();
        changed.wait(guard, [&] { return released; });
        return "add device 1: /dev/input/event2\n"
               "  ABS_MT_POSITION_X : value 0, min 0, max 999, fuzz 0\n"
               "  ABS_MT_POSITION_Y : value 0, min 0, max 1999, fuzz 0\n";
    };
    device.longRunningShell = [](const std::string& line, testing::FakeADBStream& stream) {
        if (line != "getevent -l")
            return false;
        while (!stream.readSome().empty()) {
        }
        return true;
    };
    testing::PrivateADBServer adb;
    ASSERT_TRUE(adb.connect(device.serial()));

    auto monitor = PhysicalTouchMonitor::make([](const PhysicalTouch&) {});
    std::thread starting([&] { monitor->start(adb.client(), device.serial()); });
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 20s, [&] { return listing; }));
    }
    monitor->stop();
    {
        std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
    starting.join();
    EXPECT_FALSE(monitor->isRunning());

    // A start asked for before a stop, that runs after it, starts nothing either.
    const uint64_t asked = monitor->stopCount();
    monitor->stop();
    monitor->start(adb.client(), device.serial(), asked);
    EXPECT_FALSE(monitor->isRunning());

    // A start after the stop runs as usual.
    monitor->start(adb.client(), device.serial());
    EXPECT_TRUE(monitor->isRunning());
    monitor->stop();
}

}  // namespace
}  // namespace mirovan
