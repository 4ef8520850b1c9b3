/*
 * Runs simctl command lines on a worker thread and builds the argument lists and the time text
 * that go into them. The static builders touch no state and start nothing; their results are meant
 * to be passed on, the launch and privacy lists directly to run. A process failure ends as an
 * empty answer, not as an exception.
 */
#include "device/apple/Simctl.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "device/android/ProcessRunner.h"
#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kSimctlLog("Simctl");

}  // namespace

Simctl::Simctl(Executor& workers, std::filesystem::path executable)
    : m_workers(workers), m_executable(std::move(executable)) {}

Task<std::optional<std::string>> Simctl::run(SimctlArguments arguments) {
    // Copied so that the work on the other thread holds its own path and does not reach into this
    // object.
    const std::filesystem::path executable = m_executable;
    auto work = [executable, arguments = std::move(arguments)](std::stop_token stop) -> std::optional<std::string> {
        try {
            return ProcessRunner().run(executable, arguments, std::nullopt, {.stop = stop}).standardOutput;
        } catch (const ProcessRunnerError& error) {
            // Only a failed start is logged; other process errors give the same empty answer
            // silently. Exceptions of other types are not caught here.
            if (error.kind() == ProcessRunnerError::Kind::launchFailed)
                kSimctlLog.info("{} cannot be started: the Simulator tools are missing", executable.string());
            return std::nullopt;
        }
    };
    co_return co_await runBlocking(m_workers, work);
}

SimctlArguments Simctl::launchArguments(const std::string& bundleID, const std::string& languageCode,
                                        const std::string& udid) {
    SimctlArguments arguments{"simctl", "launch", "--terminate-running-process", udid, bundleID};
    // What follows the bundle identifier is handed to the app as its own arguments. "pt-BR" gives
    // -AppleLanguages (pt-BR), a one-item list in property list text form, and -AppleLocale pt_BR.
    // An empty code adds nothing, so the app keeps its usual language.
    if (!languageCode.empty()) {
        std::string locale = languageCode;
        std::replace(locale.begin(), locale.end(), '-', '_');
        arguments.insert(arguments.end(), {"-AppleLanguages", "(" + languageCode + ")", "-AppleLocale", locale});
    }
    return arguments;
}

SimctlArguments Simctl::privacyResetArguments(const std::string& bundleID, const std::string& udid) {
    return {"simctl", "privacy", udid, "reset", "all", bundleID};
}

std::vector<std::string> Simctl::statusBarArguments(PhoneBattery battery, bool wantsCleanStatusBar) {
    const auto discharging = [](const char* level) -> std::vector<std::string> {
        return {"--batteryState", "discharging", "--batteryLevel", level};
    };
    switch (battery) {
    // A clean status bar cannot show the real level, so it gets the same full battery as the case
    // below.
    case PhoneBattery::real: return wantsCleanStatusBar ? discharging("100") : std::vector<std::string>{};
    case PhoneBattery::full: return discharging("100");
    case PhoneBattery::low: return discharging("15");
    case PhoneBattery::critical: return discharging("4");
    case PhoneBattery::charging: return {"--batteryState", "charging", "--batteryLevel", "64"};
    }
    return {};
}

std::string Simctl::statusBarTime(StatusBarClock clock, std::chrono::system_clock::time_point now) {
    std::time_t time = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&time, &local);
    // Only the time of day is replaced; the date stays the local one of `now`. Any clock but noon
    // means 9:41.
    local.tm_hour = clock == StatusBarClock::noon ? 12 : 9;
    local.tm_min = clock == StatusBarClock::noon ? 0 : 41;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // whatever holds on that day at that time
    const std::time_t atClock = std::mktime(&local);
    // If mktime cannot convert the time, `now` itself is used.
    if (atClock != static_cast<std::time_t>(-1))
        time = atClock;
    // The UTC date can differ from the local one: 9:41 at UTC+13 is 20:41 on the day before.
    std::tm utc{};
    gmtime_r(&time, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.000Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace mirovan
