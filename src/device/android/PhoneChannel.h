#pragma once

#include <optional>
#include <string>

#include "device/android/ADBClient.h"
#include "model/phone/ShellCommand.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SerialGate.h"
#include "platform/core/Task.h"

namespace mirovan {

// What the demo controllers of one phone share: its adb client and serial, the workers
// that run the blocking adb calls, and the gate that puts every change and restore of
// this phone in one line, so a restore waits for the changes already under way. The
// gate is used from the main thread and must outlive the controllers' tasks.
struct PhoneChannel {
    ADBClient adb;
    std::string serial;
    Executor& workers;
    SerialGate& gate;
};

// The command's standard output; nothing when adb or the command failed.
Task<std::optional<std::string>> readFromPhone(ADBClient adb, std::string serial, Executor& workers,
                                               ShellCommand command);
Task<std::optional<std::string>> readFromPhone(PhoneChannel channel, ShellCommand command);
// The commands as one shell line (a failed command does not stop the next). True when the
// phone ran the line and reported success; an empty list runs nothing and is true.
Task<bool> runOnPhone(ADBClient adb, std::string serial, Executor& workers, ShellCommandList commands);
Task<bool> runOnPhone(PhoneChannel channel, ShellCommandList commands);
// The lists started together in one shell line, each running its commands in turn, for
// lists that change different settings: the whole takes as long as the longest list
// rather than all of them. True when the phone reported success for every list.
Task<bool> runSideBySideOnPhone(ADBClient adb, std::string serial, Executor& workers,
                                std::vector<ShellCommandList> lists);

}  // namespace mirovan
