#include "device/android/PhoneChannel.h"

#include "model/phone/ShellLine.h"

namespace mirovan {

Task<std::optional<std::string>> readFromPhone(ADBClient adb, std::string serial, Executor& workers,
                                               ShellCommand command) {
    auto work = [&adb, &serial, &command] { return adb.shell(command, serial); };
    co_return co_await runBlocking(workers, work);
}

Task<std::optional<std::string>> readFromPhone(PhoneChannel channel, ShellCommand command) {
    return readFromPhone(std::move(channel.adb), std::move(channel.serial), channel.workers, std::move(command));
}

Task<bool> runOnPhone(ADBClient adb, std::string serial, Executor& workers, ShellCommandList commands) {
    if (commands.empty())
        co_return true;
    const ShellCommand line{shellLine(commands)};
    auto work = [&adb, &serial, &line] { return adb.shell(line, serial).has_value(); };
    co_return co_await runBlocking(workers, work);
}

Task<bool> runOnPhone(PhoneChannel channel, ShellCommandList commands) {
    return runOnPhone(std::move(channel.adb), std::move(channel.serial), channel.workers, std::move(commands));
}

}  // namespace mirovan
