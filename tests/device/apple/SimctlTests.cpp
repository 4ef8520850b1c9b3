/*
 * Covers the argument lists and times handed to simctl, then how the tool is run. The argument
 * tests call static functions and start no process. The time test switches the process's time zone
 * for each case through a scoped helper. The run tests put a small shell script in place of xcrun,
 * so real child processes are started without needing Xcode.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/Simctl.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

// Without a language the app keeps its own settings, so no extra arguments follow the bundle ID.
// With one, they come after it, the language in brackets as a list and the locale with an
// underscore: pt-BR becomes pt_BR.
TEST(Simctl, LaunchAndPrivacyArguments) {
    EXPECT_EQ(Simctl::launchArguments("app.demo", "", "U1"),
              (SimctlArguments{"simctl", "launch", "--terminate-running-process", "U1", "app.demo"}));
    EXPECT_EQ(Simctl::launchArguments("app.demo", "pt-BR", "U1"),
              (SimctlArguments{"simctl", "launch", "--terminate-running-process", "U1", "app.demo", "-AppleLanguages",
                               "(pt-BR)", "-AppleLocale", "pt_BR"}));
    EXPECT_EQ(Simctl::privacyResetArguments("app.demo", "U1"),
              (SimctlArguments{"simctl", "privacy", "U1", "reset", "all", "app.demo"}));
}

// The real battery normally needs no override, hence the empty list; when the second argument is
// true it gets the same arguments as a full one. For the other states tested here that argument
// changes nothing in the result.
TEST(Simctl, BatteryArgumentsFollowTheWish) {
    using Args = std::vector<std::string>;
    const Args full{"--batteryState", "discharging", "--batteryLevel", "100"};
    EXPECT_EQ(Simctl::statusBarArguments(PhoneBattery::real, false), Args{});
    EXPECT_EQ(Simctl::statusBarArguments(PhoneBattery::real, true), full);
    EXPECT_EQ(Simctl::statusBarArguments(PhoneBattery::full, false), full);
    EXPECT_EQ(Simctl::statusBarArguments(PhoneBattery::low, false),
              (Args{"--batteryState", "discharging", "--batteryLevel", "15"}));
    EXPECT_EQ(Simctl::statusBarArguments(PhoneBattery::critical, true),
              (Args{"--batteryState", "discharging", "--batteryLevel", "4"}));
    EXPECT_EQ(Simctl::statusBarArguments(PhoneBattery::charging, false),
              (Args{"--batteryState", "charging", "--batteryLevel", "64"}));
}

// Sets TZ for the scope and puts the old value back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        // Unsetting differs from setting an empty string: an empty TZ is still a setting, and the
        // system's default zone would not come back.
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all before the scope.
    std::optional<std::string> m_old;
};

TEST(Simctl, StatusBarTimeIsTodaysLocalClockInUTC) {
    // 2026-07-15 22:30 UTC: already the next day east of UTC+1:30.
    const auto summerNight = std::chrono::system_clock::from_time_t(1784154600);
    struct Case {
        const char* zone;
        StatusBarClock clock;
        const char* text;
    };
    // The date is taken from the local calendar before converting to UTC. EET-2 means UTC+2, as
    // POSIX reverses the sign: it is 00:30 on the 16th there, so 09:41 becomes 07:41 UTC on the
    // 16th. Kiritimati, at UTC+14, is also on the 16th, yet its 09:41 falls at 19:41 UTC on the
    // 15th.
    const Case cases[] = {
        {"UTC", StatusBarClock::nineFortyOne, "2026-07-15T09:41:00.000Z"},
        {"EET-2", StatusBarClock::nineFortyOne, "2026-07-16T07:41:00.000Z"},
        {"America/New_York", StatusBarClock::noon, "2026-07-15T16:00:00.000Z"},
        {"Asia/Kolkata", StatusBarClock::noon, "2026-07-16T06:30:00.000Z"},
        {"Pacific/Kiritimati", StatusBarClock::nineFortyOne, "2026-07-15T19:41:00.000Z"},
    };
    for (const Case& c : cases) {
        // Must outlive the call below, and ends with each pass so that the next case starts from
        // the original zone.
        const TimeZone zone(c.zone);
        EXPECT_EQ(Simctl::statusBarTime(c.clock, summerNight), c.text) << c.zone;
    }
}

class SimctlRun : public ::testing::Test {
protected:
    // Writes to the same path each time, so a second call replaces the first script.
    std::filesystem::path script(const std::string& body) {
        const auto path = m_folder / "xcrun";
        // The temporary stream is closed at the end of this statement, so the script is completely
        // written before it is made executable and started.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0700);
        return path;
    }
    std::optional<std::string> run(const std::filesystem::path& executable, SimctlArguments arguments) {
        Simctl simctl(m_workers, executable);
        // Waits for the result here, while the local simctl object still exists.
        return test::finish(m_main, simctl.run(std::move(arguments)));
    }

    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    ThreadPool m_workers{1};
};

TEST_F(SimctlRun, GivesStandardOutputOnlyForStatusZero) {
    // printf repeats its format for each argument, so the bars show where one ends: "U 1" arrives
    // as a single argument and no shell splits it. The text sent to standard error must not appear
    // in the result.
    const auto echo = script("printf '%s|' \"$@\"; echo oops >&2\n");
    EXPECT_EQ(run(echo, {"simctl", "ui", "U 1", "appearance"}), "simctl|ui|U 1|appearance|");
    // Output printed before a failing exit status is discarded, so callers never mistake it for a
    // good answer.
    const auto failing = script("echo printed anyway; exit 1\n");
    EXPECT_EQ(run(failing, {"simctl", "bootstatus"}), std::nullopt);
}

// A program that can't be started gives the same empty answer as one that fails, not an exception.
TEST_F(SimctlRun, AMissingToolAnswersNothing) {
    EXPECT_EQ(run(m_folder / "no-such-xcrun", {"simctl", "list"}), std::nullopt);
}

}  // namespace
}  // namespace mirovan
