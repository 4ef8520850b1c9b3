#include "device/android/PhoneChannel.h"

#include "model/phone/ShellLine.h"

#include <fmt/format.h>

namespace mirovan {

namespace {

// "(a; b) & p0=$!; (c) & p1=$!; s=0; wait $p0 || s=1; wait $p1 || s=1; exit $s": each list
// in the background, then the status of every list.
std::string sideBySideLine(const std::vector<ShellCommandList>& lists) {
    std::string starts, waits;
    int job = 0;
    for (const auto& list : lists) {
        starts += fmt::format("({}) & p{}=$!; ", shellLine(list), job);
        waits += fmt::format("wait $p{} || s=1; ", job);
        ++job;
    }
    return starts + "s=0; " + waits + "exit $s";
}

Task<bool> runLine(ADBClient adb, std::string serial, Executor& workers, ShellCommand line) {
    auto work = [&adb, &serial, &line] { return adb.shell(line, serial).has_value(); };
    co_return co_await runBlocking(workers, work);
}

}  // namespace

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
    ShellCommand line{shellLine(commands)};
    co_return co_await runLine(std::move(adb), std::move(serial), workers, std::move(line));
}

Task<bool> runSideBySideOnPhone(ADBClient adb, std::string serial, Executor& workers,
                                std::vector<ShellCommandList> lists) {
    std::erase_if(lists, [](const ShellCommandList& list) { return list.empty(); });
    if (lists.empty())
        co_return true;
    ShellCommand line{sideBySideLine(lists)};
    co_return co_await runLine(std::move(adb), std::move(serial), workers, std::move(line));
}

Task<bool> runOnPhone(PhoneChannel channel, ShellCommandList commands) {
    return runOnPhone(std::move(channel.adb), std::move(channel.serial), channel.workers, std::move(commands));
}

}  // namespace mirovan
