#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "device/android/ADBClient.h"
#include "platform/core/Task.h"

namespace mirovan {

// Keeps a restore guard running on the phone: an adb shell that waits on its input and,
// when the input ends without a "disarm" line (the program died), runs the restore
// commands on the phone by itself. One per device viewer; used from the main thread.
// The waits for adb to end run on `workers`, with a time limit.
class DeviceRestoreTether {
public:
    explicit DeviceRestoreTether(Executor& workers) : m_workers(workers) {}
    // A guard still armed is let go: adb ends, the guard's input with it, and the phone
    // restores itself.
    ~DeviceRestoreTether() = default;
    DeviceRestoreTether(const DeviceRestoreTether&) = delete;
    DeviceRestoreTether& operator=(const DeviceRestoreTether&) = delete;

    // Replaces a running guard (disarmed first) with one for `commands`; an empty list
    // leaves none. A failed launch leaves none, silently.
    Task<void> arm(ADBClient adb, std::string serial, ShellCommandList commands);
    // Tells the guard to end without restoring, then waits for adb.
    Task<void> disarm();
    // After the program restored the phone itself: disarms when that restore was
    // confirmed, else closes the guard's input so that the phone restores by itself.
    Task<void> standDown(bool restoreConfirmed);
    bool isArmed() const { return m_process != nullptr; }

    static constexpr std::chrono::seconds kEndLimit{2};

private:
    Task<void> end(bool disarming);

    Executor& m_workers;
    std::shared_ptr<RunningProcess> m_process;
};

}  // namespace mirovan
