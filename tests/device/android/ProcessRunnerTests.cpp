#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

#include "device/android/ProcessRunner.h"
#include "platform/ThreadsLeft.h"

using namespace mirovan;
using namespace std::chrono_literals;
using mirovan::testing::threadIds;
using mirovan::testing::threadsStartedSince;

namespace {

const std::filesystem::path shell = "/bin/sh";

ProcessRunnerError runExpectingError(const std::vector<std::string>& arguments, const ProcessLimits& limits = {},
                                     const std::filesystem::path& executable = shell) {
    try {
        ProcessRunner().run(executable, arguments, std::nullopt, limits);
    } catch (const ProcessRunnerError& error) {
        return error;
    }
    throw std::logic_error("the command succeeded");
}

// What a running process reported, for waiting on from the test's thread.
struct Reports {
    std::mutex lock;
    std::condition_variable changed;
    std::string output;
    std::optional<int32_t> status;

    void watch(RunningProcess& process) {
        process.setOnOutput([this](const std::string& piece) {
            std::lock_guard guard(lock);
            output += piece;
            changed.notify_all();
        });
        process.setOnTermination([this](int32_t s) {
            std::lock_guard guard(lock);
            status = s;
            changed.notify_all();
        });
    }
    template <class Condition>
    bool waitFor(Condition condition) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 10s, [&] { return condition(*this); });
    }
};

}  // namespace

TEST(ProcessRunner, SuccessKeepsStandardErrorAndTheArgumentsStayWords) {
    const auto output = ProcessRunner().run(shell, {"-c", "printf '%s|' \"$@\"; echo oops >&2", "sh", "a b", "x;reboot"},
                                            std::nullopt);
    EXPECT_EQ(output.standardOutput, "a b|x;reboot|");
    EXPECT_EQ(output.standardError, "oops\n");
    EXPECT_EQ(output.terminationStatus, 0);
}

TEST(ProcessRunner, FailureDescriptionsUseStandardErrorOrTheCommandLine) {
    const auto silent = runExpectingError({"-c", "exit 1"});
    EXPECT_EQ(silent.kind(), ProcessRunnerError::Kind::failed);
    EXPECT_STREQ(silent.what(), "Command failed: /bin/sh -c exit 1");
    EXPECT_EQ(silent.output().terminationStatus, 1);

    EXPECT_STREQ(runExpectingError({"-c", "printf ' \\n\\t' >&2; exit 3"}).what(), "Command failed: /bin/sh -c printf ' \\n\\t' >&2; exit 3");

    const auto noisy = runExpectingError({"-c", "echo; echo '  Server had pid: 42 ' >&2; exit 2"});
    EXPECT_STREQ(noisy.what(), "Server had pid: 42");
    EXPECT_EQ(noisy.output().standardOutput, "\n");

    const auto missing = runExpectingError({}, {}, "/nonexistent/tool");
    EXPECT_EQ(missing.kind(), ProcessRunnerError::Kind::launchFailed);
    EXPECT_STREQ(missing.what(), "No such file or directory");
}

TEST(ProcessRunner, BlockingRunReportsStatusAndSignalWithoutThrowing) {
    EXPECT_EQ(ProcessRunner().runBlocking(shell, {"-c", "exit 7"}, std::nullopt).terminationStatus, 7);
    EXPECT_EQ(ProcessRunner().runBlocking(shell, {"-c", "kill -9 $$"}, std::nullopt).terminationStatus, 9);
}

TEST(ProcessRunner, DrainsBothPipesAndReplacesBrokenUTF8) {
    // 1 MiB on standard error before anything on standard output would block a reader of
    // only one pipe.
    const auto output = ProcessRunner().runBlocking(
        shell, {"-c", "head -c 1048576 /dev/zero | tr '\\0' e >&2; printf 'ok\\303('"}, std::nullopt);
    EXPECT_EQ(output.standardError.size(), 1048576u);
    EXPECT_EQ(output.standardOutput, "ok\xEF\xBF\xBD(");
}

TEST(ProcessRunner, EnvironmentMapReplacesTheInheritedOne) {
    const auto output = ProcessRunner().run("/usr/bin/env", {}, Environment{{"ONLY", "this"}});
    EXPECT_EQ(output.standardOutput, "ONLY=this\n");
}

TEST(ProcessRunner, TimeoutAndCancellationStopTheChild) {
    const auto start = std::chrono::steady_clock::now();
    const auto timedOut = runExpectingError({"-c", "sleep 30"}, {{}, 200ms});
    EXPECT_EQ(timedOut.kind(), ProcessRunnerError::Kind::timedOut);
    EXPECT_EQ(timedOut.output().terminationStatus, 15);

    // The child says it runs through a FIFO; only then is it cancelled, mid-output.
    const auto fifo = std::filesystem::temp_directory_path() / ("mirovan-cancel-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::stop_source stop;
    std::thread canceller([&] {
        std::ifstream(fifo).get();
        stop.request_stop();
    });
    const auto cancelled = runExpectingError(
        {"-c", "echo started > \"$1\"; while true; do echo output; sleep 0.01; done", "sh", fifo.string()},
        {stop.get_token(), {}});
    EXPECT_EQ(cancelled.kind(), ProcessRunnerError::Kind::cancelled);
    EXPECT_TRUE(cancelled.output().standardOutput.starts_with("output\n"));
    canceller.join();
    std::filesystem::remove(fifo);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(RunningProcess, DeliversPiecesAsReadThenTheEnd) {
    RunningProcess process(shell, {"-c", "printf ab; sleep 0.3; printf 'c\\n'; exit 4"}, std::nullopt);
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> pieces;
    std::optional<int32_t> status;
    process.setOnOutput([&](const std::string& piece) {
        std::lock_guard guard(lock);
        pieces.push_back(piece);
    });
    process.setOnTermination([&](int32_t s) {
        std::lock_guard guard(lock);
        status = s;
        changed.notify_all();
    });
    process.start();
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, 10s, [&] { return status.has_value(); }));
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "c\n"}));
    EXPECT_EQ(*status, 4);
}

// Nothing is kept for a handler set late: what the child said before, and an end that
// came before, are not handed to it. An end handler set before start() hears the end.
TEST(RunningProcess, OutputAndTheEndBeforeTheirHandlersAreSetAreNotDeliveredLater) {
    // The child says when "early" is written, so a slow start on a busy machine cannot
    // put it after the handler.
    const auto written = std::filesystem::temp_directory_path() / ("mirovan-early-" + std::to_string(::getpid()));
    std::filesystem::remove(written);
    RunningProcess process(
        shell, {"-c", "printf 'early\\n'; : > \"$0\"; read -r go; printf 'late\\n'; exit 3", written.string()},
        std::nullopt);
    Reports reports;
    process.setOnTermination([&reports](int32_t s) {
        std::lock_guard guard(reports.lock);
        reports.status = s;
        reports.changed.notify_all();
    });
    process.start(RunningProcess::StandardInput::writable);
    for (int wait = 0; wait < 1000 && !std::filesystem::exists(written); ++wait)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(std::filesystem::exists(written));
    std::filesystem::remove(written);
    // Time for the reader to take "early" with no one listening.
    std::this_thread::sleep_for(200ms);
    process.setOnOutput([&reports](const std::string& piece) {
        std::lock_guard guard(reports.lock);
        reports.output += piece;
    });
    EXPECT_TRUE(process.writeInput("go\n"));
    ASSERT_TRUE(reports.waitFor([](Reports& r) { return r.status.has_value(); }));
    EXPECT_EQ(reports.output, "late\n");
    EXPECT_EQ(*reports.status, 3);

    RunningProcess ended(shell, {"-c", "echo unheard; exit 5"}, std::nullopt);
    ended.start();
    ASSERT_TRUE(ended.waitForEnd(10s));
    Reports late;
    late.watch(ended);
    std::lock_guard guard(late.lock);
    EXPECT_EQ(late.output, "");
    EXPECT_EQ(late.status, std::nullopt);
}

TEST(RunningProcess, TerminateStopsOutputAndReportsTheSignal) {
    RunningProcess process(shell, {"-c", "while true; do echo x; sleep 0.05; done"}, std::nullopt);
    std::atomic<int> pieces = 0;
    Reports reports;
    reports.watch(process);
    process.setOnOutput([&](const std::string&) {
        ++pieces;
        reports.changed.notify_all();
    });
    process.start();
    ASSERT_TRUE(reports.waitFor([&](Reports&) { return pieces > 0; }));
    process.terminate();
    const int piecesAtTerminate = pieces;
    ASSERT_TRUE(reports.waitFor([](Reports& r) { return r.status.has_value(); }));
    EXPECT_EQ(*reports.status, 15);
    EXPECT_EQ(pieces, piecesAtTerminate);
    process.terminate();  // already ended: nothing is sent, nothing is reported again
    EXPECT_EQ(*reports.status, 15);
}

TEST(RunningProcess, ACharacterSplitBetweenTwoWritesArrivesWhole) {
    RunningProcess process(shell, {"-c", "printf 'caf\\303'; sleep 0.2; printf '\\251\\n'; printf '\\342\\202' >&2"},
                           std::nullopt);
    Reports reports;
    reports.watch(process);
    process.start();
    ASSERT_TRUE(reports.waitFor([](Reports& r) { return r.status.has_value(); }));
    // An unfinished character at the very end of a stream is still replaced.
    EXPECT_EQ(reports.output, "caf\xC3\xA9\n\xEF\xBF\xBD");
}

TEST(RunningProcess, CancelledMidOutputOrReleasedRunningLeavesNoThreadNorChild) {
    const std::set<int> threadsBefore = threadIds();
    pid_t child = 0;
    {
        RunningProcess process(shell, {"-c", "while true; do echo $$; done"}, std::nullopt);
        Reports reports;
        reports.watch(process);
        process.start();
        ASSERT_TRUE(reports.waitFor([](Reports& r) { return r.output.find('\n') != std::string::npos; }));
        process.terminate();
        ASSERT_TRUE(reports.waitFor([](Reports& r) { return r.status.has_value(); }));
        std::lock_guard guard(reports.lock);
        child = std::stoi(reports.output);
    }
    EXPECT_EQ(threadsStartedSince(threadsBefore), std::set<int>());
    EXPECT_NE(::kill(child, 0), 0) << "the child was reaped";

    {
        // Released without terminate(), with a child that ignores SIGTERM.
        RunningProcess process(shell, {"-c", "trap '' TERM; echo $$; while true; do sleep 1; done"}, std::nullopt);
        Reports reports;
        reports.watch(process);
        process.start();
        ASSERT_TRUE(reports.waitFor([](Reports& r) { return r.output.ends_with('\n'); }));
        std::lock_guard guard(reports.lock);
        child = std::stoi(reports.output);
    }
    EXPECT_EQ(threadsStartedSince(threadsBefore), std::set<int>());
    EXPECT_NE(::kill(child, 0), 0) << "the child was ended and reaped";
}

TEST(RunningProcess, AnOwnerMayReleaseItFromItsOwnCallback) {
    auto process = std::make_shared<RunningProcess>(shell, std::vector<std::string>{"-c", "echo x; exec sleep 30"},
                                                    std::nullopt);
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    process->setOnOutput([&](const std::string&) {
        std::lock_guard guard(lock);
        process.reset();
        released = true;
        changed.notify_all();
    });
    process->start();
    std::unique_lock guard(lock);
    EXPECT_TRUE(changed.wait_for(guard, 10s, [&] { return released; }));
}

TEST(RunningProcess, LaunchFailureIsThrown) {
    RunningProcess process("/nonexistent/tool", {}, std::nullopt);
    EXPECT_THROW(process.start(), ProcessRunnerError);
}

TEST(RunningProcess, WritableInputEndsWhenClosedAndLaterWritesFailWithoutSignal) {
    RunningProcess process(shell, {"-c", "while read -r line; do echo \"got $line\"; done; exit 3"}, std::nullopt);
    std::mutex lock;
    std::string output;
    process.setOnOutput([&](const std::string& piece) {
        std::lock_guard guard(lock);
        output += piece;
    });
    process.start(RunningProcess::StandardInput::writable);
    EXPECT_FALSE(process.waitForEnd(50ms));  // still reading its input
    EXPECT_TRUE(process.writeInput("one\ntwo\n"));
    process.closeInput();
    ASSERT_TRUE(process.waitForEnd(10s));
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(output, "got one\ngot two\n");
    }
    EXPECT_FALSE(process.writeInput("late\n"));
}

TEST(RunningProcess, WritingToAChildThatStoppedReadingFailsWithoutSignal) {
    RunningProcess process(shell, {"-c", "exec 0<&-; exec sleep 5"}, std::nullopt);
    process.start(RunningProcess::StandardInput::writable);
    // The reader is gone once the child closed its input; a big write reports it.
    bool written = true;
    for (int attempt = 0; attempt < 100 && written; ++attempt)
        written = process.writeInput(std::string(64 * 1024, 'x'));
    EXPECT_FALSE(written);
    process.terminate();
    EXPECT_TRUE(process.waitForEnd(10s));
}
