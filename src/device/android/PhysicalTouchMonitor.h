#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "device/android/ADBClient.h"
#include "model/phone/GeteventParser.h"

namespace mirovan {

// Reports touches on the phone's own screen: runs "getevent -l" through adb and feeds
// its lines to a GeteventParser. Touches arrive on the process's reader thread.
class PhysicalTouchMonitor : public std::enable_shared_from_this<PhysicalTouchMonitor> {
public:
    using TouchHandler = std::function<void(const PhysicalTouch&)>;
    static std::shared_ptr<PhysicalTouchMonitor> make(TouchHandler onTouch);

    // Blocks while adb lists the input devices: call off the main thread. A phone
    // without a touch device starts nothing (a running stream stays). A stop() after
    // the start was asked for wins, also one that comes while it blocks: the stream it
    // was starting ends at once. `stopsWhenAsked` is stopCount() when it was asked for.
    void start(const ADBClient& adb, const std::string& serial, uint64_t stopsWhenAsked);
    void start(const ADBClient& adb, const std::string& serial) { start(adb, serial, stopCount()); }
    uint64_t stopCount();
    void stop();
    // A getevent stream is held.
    bool isRunning();

    // A longer unfinished line is no event line; it is dropped rather than kept growing.
    static constexpr size_t kMaxPendingBytes = 64 * 1024;

private:
    explicit PhysicalTouchMonitor(TouchHandler onTouch) : m_onTouch(std::move(onTouch)) {}
    // Output of the stream that `generation` started; ignored once it is not the current one.
    void handleOutput(std::string_view text, uint64_t generation);

    const TouchHandler m_onTouch;
    std::mutex m_lock;
    std::shared_ptr<RunningProcess> m_process;
    GeteventParser m_parser{{}};
    std::string m_pending;
    uint64_t m_stops = 0;
    uint64_t m_generation = 0;  // of the parser and stream: each start and each stop begins one
};

}  // namespace mirovan
