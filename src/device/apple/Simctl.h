#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/phone/PhoneSettings.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/SimulatorCommands.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// Runs one "xcrun simctl" command line and hands back what it printed.
class SimctlRunner {
public:
    virtual ~SimctlRunner() = default;
    // The standard output, or nothing when the tool cannot start or ends with a status
    // other than 0. Never fails (but ends with CancelledError when its task is stopped).
    virtual Task<std::optional<std::string>> run(SimctlArguments arguments) = 0;
};

// The developer tools' command-line front end. On a system without it every command
// answers nothing, which callers take as "no answer" and go on.
class Simctl final : public SimctlRunner {
public:
    static constexpr const char* defaultExecutable = "/usr/bin/xcrun";

    // Commands block one thread of `workers` each.
    explicit Simctl(Executor& workers, std::filesystem::path executable = defaultExecutable);

    Task<std::optional<std::string>> run(SimctlArguments arguments) override;

    // Restarts the app; with a language code ("pt-BR") it runs in that language.
    static SimctlArguments launchArguments(const std::string& bundleID, const std::string& languageCode,
                                           const std::string& udid);
    static SimctlArguments privacyResetArguments(const std::string& bundleID, const std::string& udid);
    // The battery part of a status-bar override; empty when the real battery is shown
    // and no clean status bar is wanted.
    static std::vector<std::string> statusBarArguments(PhoneBattery battery, bool wantsCleanStatusBar);
    // Today (in the local time zone) at the clock's time, as an ISO 8601 time in UTC
    // with milliseconds: "2026-12-17T07:41:00.000Z".
    static std::string statusBarTime(StatusBarClock clock, std::chrono::system_clock::time_point now);

private:
    Executor& m_workers;
    std::filesystem::path m_executable;
};

}  // namespace mirovan
