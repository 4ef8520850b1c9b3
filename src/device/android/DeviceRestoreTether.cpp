#include "device/android/DeviceRestoreTether.h"

#include "model/phone/PhoneTweaks.h"

namespace mirovan {

Task<void> DeviceRestoreTether::arm(ADBClient adb, std::string serial, ShellCommandList commands) {
    co_await disarm();
    if (commands.empty())
        co_return;
    auto process = std::make_shared<RunningProcess>(
        adb.executable, std::vector<std::string>{"-s", serial, "shell", PhoneTweaks::restoreGuardScript(commands)},
        adb.environment);
    try {
        process->start(RunningProcess::StandardInput::writable);
    } catch (const ProcessRunnerError&) {
        co_return;
    }
    m_process = std::move(process);
}

Task<void> DeviceRestoreTether::disarm() { return end(true); }

Task<void> DeviceRestoreTether::standDown(bool restoreConfirmed) { return end(restoreConfirmed); }

Task<void> DeviceRestoreTether::end(bool disarming) {
    auto process = std::exchange(m_process, nullptr);
    if (!process)
        co_return;
    auto work = [process, disarming] {
        if (disarming)
            process->writeInput("disarm\n");
        process->closeInput();
        // A guard left to restore finishes on its own; a disarmed one that does not end
        // in time is stopped, so adb cannot linger.
        if (!process->waitForEnd(kEndLimit) && disarming)
            process->terminate();
    };
    co_await runBlocking(m_workers, work);
}

}  // namespace mirovan
