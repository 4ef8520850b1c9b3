#include "device/android/PhoneChannel.h"

#include "model/phone/ShellLine.h"

namespace mirovan {

Task<std::optional<std::string>> readFromPhone(PhoneChannel channel, ShellCommand command) {
    auto work = [&channel, &command] { return channel.adb.shell(command, channel.serial); };
    co_return co_await runBlocking(channel.workers, work);
}

Task<bool> runOnPhone(PhoneChannel channel, ShellCommandList commands) {
    if (commands.empty())
        co_return true;
    const ShellCommand line{shellLine(commands)};
    auto work = [&channel, &line] { return channel.adb.shell(line, channel.serial).has_value(); };
    co_return co_await runBlocking(channel.workers, work);
}

}  // namespace mirovan
