/*
 * Wraps two of a fake device's shell handlers so that it answers getevent like a phone with one
 * touch panel. The listing query gets a fixed text, the streaming query gets a fixed run of events
 * and then stays open, and other lines fall through to the handlers installed before.
 */
#include "fakes/FakeTouchPanel.h"

namespace mirovan::testing {

void touchTwoFingers(FakeADBDevice& device, const std::string& lineEnd) {
    const std::string panel = "add device 1: /dev/input/event2\n"
                              "  ABS_MT_SLOT : value 0, min 0, max 9\n"
                              "  ABS_MT_POSITION_X : value 0, min 0, max 1000, fuzz 0\n"
                              "  ABS_MT_POSITION_Y : value 0, min 0, max 2000, fuzz 0\n";
    // Copied before the member is replaced: looking the handler up through the device later would
    // find the new one and recurse.
    auto answers = device.shellOutput;
    device.shellOutput = [answers, panel](const std::string& line) {
        return line == "getevent -lp" ? panel : answers(line);
    };
    auto others = device.longRunningShell;
    device.longRunningShell = [others, lineEnd](const std::string& line, FakeADBStream& stream) {
        if (line != "getevent -l")
            return others(line, stream);
        std::string events;
        // Values are hexadecimal without a prefix: fa is 250, 1f4 is 500, 2ee is 750 and 5dc is
        // 1500.
        for (const char* event : {"EV_ABS ABS_MT_SLOT 00000000", "EV_ABS ABS_MT_TRACKING_ID 00000001",
                                  "EV_ABS ABS_MT_POSITION_X 000000fa", "EV_ABS ABS_MT_POSITION_Y 000001f4",
                                  "EV_SYN SYN_REPORT 00000000", "EV_ABS ABS_MT_SLOT 00000001",
                                  "EV_ABS ABS_MT_TRACKING_ID 00000002", "EV_ABS ABS_MT_POSITION_X 000002ee",
                                  "EV_ABS ABS_MT_POSITION_Y 000005dc", "EV_SYN SYN_REPORT 00000000"})
            events += std::string("/dev/input/event2: ") + event + lineEnd;
        stream.write(events);
        // Held open, as getevent runs on, until the host ends it.
        while (!stream.readSome().empty()) {
        }
        return true;
    };
}

}  // namespace mirovan::testing
