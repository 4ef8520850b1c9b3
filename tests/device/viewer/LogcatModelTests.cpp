/*
 * Checks how LogcatModel turns chunks of log output into numbered lines, and how it starts,
 * replaces and stops the stream behind them. The first tests call append directly; the later ones
 * hand start a LogcatSource, whose stream is a shell process, a null pointer or the log of a fake
 * phone behind an adb server. Everything the model does after start needs its executor to run, so
 * each check of a stream follows runUntil, runUntilIdle or advance. Line ids are the means of
 * telling old lines from new, because they keep counting when lines are dropped or cleared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "device/viewer/AndroidAppControl.h"
#include "fakes/ConnectedFakePhone.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/Sleep.h"
#include "device/viewer/LogcatLines.h"
#include "device/viewer/LogcatModel.h"
#include "device/viewer/LogcatSource.h"

namespace mirovan {
namespace {

using Stream = RunningProcess::Stream;

std::vector<std::string> textsOf(const std::deque<LogcatLine>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.push_back(line.text);
    return texts;
}

std::string numbered(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// The model is built from main, so main has to stay the first member.
struct LogcatModelTest : ::testing::Test {
    ManualExecutor main;
    LogcatModel log{main};
};

TEST_F(LogcatModelTest, ChunksBecomeNumberedLinesAtLineFeeds) {
    struct Case {
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    };
    // A line ends at the line feed only, so a carriage return stays in the text. Empty lines are
    // dropped, yet "\r\n" leaves "\r", which is not empty. In the first case "ab" waits for "c\n"
    // and becomes "abc", then "de" waits for the last chunk.
    const Case cases[] = {
        {{"ab", "c\nde", "\n"}, {"abc", "de"}},
        {{"\n\n\n"}, {}},
        {{"no line feed"}, {}},
        {{"x\r\ny\r\n"}, {"x\r", "y\r"}},
        {{"\r\n", "é", "\n"}, {"\r", "é"}},
    };
    for (const Case& c : cases) {
        // A new model for each case starts again at id 1 and holds no unfinished text from the
        // case before. Dropped empty lines use up no id.
        LogcatModel fresh(main);
        for (const auto& chunk : c.chunks)
            fresh.append(chunk);
        EXPECT_EQ(textsOf(fresh.lines()), c.lines) << c.chunks.front();
        for (size_t i = 0; i < fresh.lines().size(); ++i)
            EXPECT_EQ(fresh.lines()[i].id, static_cast<int64_t>(i + 1));
    }
}

// Each stream keeps its own unfinished text. "warning" is completed first and so comes first,
// while "half of a " waits for the rest from standard output.
TEST_F(LogcatModelTest, StandardErrorNeverJoinsALineOfStandardOutput) {
    log.append("half of a ", Stream::standardOutput);
    log.append("warning\n", Stream::standardError);
    log.append("line\n", Stream::standardOutput);
    EXPECT_EQ(textsOf(log.lines()), (std::vector<std::string>{"warning", "half of a line"}));
}

TEST_F(LogcatModelTest, KeepsTheNewestThreeThousandLinesAndNumbersOnAfterClear) {
    log.append(numbered(1, 5000));
    ASSERT_EQ(log.lines().size(), LogcatModel::kMaxLines);
    // Of 5000 lines the newest 3000 stay, so the first one held is 5000 - 3000 + 1 = 2001. One
    // more line pushes out 2001.
    EXPECT_EQ(log.lines().front().id, 2001);
    EXPECT_EQ(log.lines().front().text, "line 2001");
    EXPECT_EQ(log.lines().back().id, 5000);

    log.append("one more\n");
    EXPECT_EQ(log.lines().size(), LogcatModel::kMaxLines);
    EXPECT_EQ(log.lines().front().id, 2002);

    int changes = 0;
    auto counting = log.linesChanged.connect([&] { ++changes; });
    log.append("unfinished");
    // Clearing removes the finished lines but neither the unfinished text nor the count: the next
    // line still begins with "unfinished" and gets id 5002, after the 5001 before it. The signal
    // fires for the clear and for the finished line, not for the text without a line feed, hence 2
    // changes.
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    log.append(" line\n");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().id, 5002);
    EXPECT_EQ(log.lines().front().text, "unfinished line");
    EXPECT_EQ(changes, 2);
}

TEST_F(LogcatModelTest, ALineWithoutLineFeedIsCutAt64KiBBetweenCharacters) {
    // Two-byte characters after one odd byte, so the limit falls inside a character.
    std::string huge = "x";
    for (int i = 0; i < 200'000; ++i)
        huge += "é";
    // 4093 is odd, so every second chunk also ends inside a two-byte character.
    for (size_t at = 0; at < huge.size(); at += 4093)
        log.append(std::string_view(huge).substr(at, 4093));
    log.append("\n");
    std::string joined;
    for (const auto& line : log.lines()) {
        EXPECT_LE(line.text.size(), 64u * 1024);
        // Decoding replaces broken UTF-8 by another character, so a line cut inside a character
        // would not survive the round trip.
        EXPECT_TRUE(QString::fromUtf8(line.text.data(), qsizetype(line.text.size())).toUtf8().toStdString() == line.text);
        joined += line.text;
    }
    // The text has 400,001 bytes. The first cut falls back one byte to 65,535, five lines of
    // 65,536 follow, and 6,786 bytes remain: 7 lines.
    EXPECT_EQ(log.lines().size(), 7u);
    EXPECT_EQ(joined, huge);
}

TEST_F(LogcatModelTest, TheFilterIgnoresCaseAndKeepsOrder) {
    log.append("12-17 10:00:00.000 W/Battery: LOW level\n12-17 10:00:00.001 I/Net: up\n"
               "12-17 10:00:00.002 E/battery: low\nÄPFEL und Birnen\n");
    struct Case {
        std::string filter;
        std::vector<int64_t> ids;
    };
    // The filter looks for a connected piece of the whole line, tag included, so "wol" finds
    // nothing in "low". Case is ignored beyond ASCII too, as "äpfel" shows.
    const Case cases[] = {
        {"", {1, 2, 3, 4}}, {"battery", {1, 3}}, {"Low", {1, 3}},
        {"wol", {}},         {"äpfel", {4}},      {"net: UP", {2}},
    };
    for (const Case& c : cases) {
        log.filter = c.filter;
        std::vector<int64_t> ids;
        for (const auto& line : log.visibleLines())
            ids.push_back(line.id);
        EXPECT_EQ(ids, c.ids) << c.filter;
    }
}

// A source whose log streams are real child processes.
struct ProcessSource final : LogcatSource {
    Task<void> refreshForegroundApp() override {
        ++refreshes;
        co_return;
    }
    std::optional<std::string> foregroundPackage() const override { return package; }
    // Records what was asked for even when no stream results. An empty script stands for a missing
    // phone and gives null.
    std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>& asked,
                                            RunningProcess::Handlers handlers) const override {
        asks.push_back(asked);
        if (script.empty())
            return nullptr;
        auto process = RunningProcess::started("/bin/sh", {"-c", script}, std::nullopt, std::move(handlers));
        if (endsBeforeHandedOut)
            process->waitForEnd(std::chrono::seconds(10));
        return process;
    }
    std::string script;
    // The stream has ended before the model gets it.
    bool endsBeforeHandedOut = false;
    std::optional<std::string> package;
    int refreshes = 0;
    mutable std::vector<std::optional<std::string>> asks;
};

TEST_F(LogcatModelTest, WithoutAPhoneNothingStartsAndNothingIsLost) {
    ProcessSource none;
    none.package = "com.example.app";
    log.append("kept\n");
    log.start(none);
    main.runUntilIdle();
    EXPECT_FALSE(log.isRunning.get());
    EXPECT_EQ(textsOf(log.lines()), std::vector<std::string>{"kept"});
    // By default the model follows the app: it refreshes the source, then asks for the package in
    // front. With followsApp off it asks for nullopt and skips the refresh, so the count stays at
    // 1.
    EXPECT_EQ(none.asks, (std::vector<std::optional<std::string>>{"com.example.app"}));

    log.followsApp = false;
    log.start(none);
    main.runUntilIdle();
    EXPECT_EQ(none.refreshes, 1);  // the whole phone needs no app
    EXPECT_EQ(none.asks.back(), std::nullopt);
}

TEST_F(LogcatModelTest, AReplacedStreamsLateLinesAndEndAreIgnored) {
    ProcessSource chatty;
    // The endless output makes sure that lines are still under way when the stream is replaced.
    chatty.script = "while :; do echo old; done";
    log.start(chatty);
    ASSERT_TRUE(main.runUntil([&] { return log.lines().size() > 10; }));
    EXPECT_TRUE(log.isRunning.get());

    ProcessSource quiet;
    // The sleep keeps this stream open without further output, so a changed last id or a false
    // isRunning could come only from the old one.
    quiet.script = "echo new; exec sleep 30";
    log.start(quiet);
    ASSERT_TRUE(main.runUntil([&] { return !log.lines().empty() && log.lines().back().text == "new"; }));
    const auto newID = log.lines().back().id;
    // Whatever the old stream still had in flight reaches the main thread now and is dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    main.runUntilIdle();
    EXPECT_EQ(log.lines().back().id, newID);
    EXPECT_TRUE(log.isRunning.get());

    log.stop();
    EXPECT_FALSE(log.isRunning.get());
}

TEST_F(LogcatModelTest, AStreamThatEndsKeepsItsLastUnfinishedLine) {
    ProcessSource brief;
    brief.script = "printf 'one\\ntwo'; printf 'oops' >&2";
    log.followsApp = false;
    log.start(brief);
    ASSERT_TRUE(main.runUntil([&] { return log.lines().size() == 3 && !log.isRunning.get(); }));
    // Neither "two" nor "oops" has a line feed; both become lines when the stream ends, standard
    // output first.
    EXPECT_EQ(textsOf(log.lines()), (std::vector<std::string>{"one", "two", "oops"}));
}

// A stream that is over before the model gets it still shows its lines and its end: its
// handlers were in place when it started.
TEST_F(LogcatModelTest, AStreamThatEndsBeforeItIsHandedOverShowsItsOutputAndEnd) {
    ProcessSource done;
    done.script = "printf 'first\\nlast\\n'";
    done.endsBeforeHandedOut = true;
    log.followsApp = false;
    log.start(done);
    ASSERT_TRUE(main.runUntil([&] { return !log.isRunning.get() && log.lines().size() == 2; }));
    EXPECT_EQ(textsOf(log.lines()), (std::vector<std::string>{"first", "last"}));
}

TEST_F(LogcatModelTest, AStopWhileTheAppIsLookedUpLaunchesNothing) {
    struct SlowSource final : LogcatSource {
        explicit SlowSource(MainExecutor& main) : main(main) {}
        // The lookup takes one second of the executor's time, which passes only through advance,
        // so the test can act in the middle of it.
        Task<void> refreshForegroundApp() override { co_await sleepFor(main, Seconds(1)); }
        std::optional<std::string> foregroundPackage() const override { return "com.example.app"; }
        std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>&,
                                                RunningProcess::Handlers) const override {
            ++launches;
            return nullptr;
        }
        MainExecutor& main;
        mutable int launches = 0;
    } slow(main);
    log.start(slow);
    main.runUntilIdle();
    log.start(slow);  // the newer start wins
    main.advance(Seconds(2));
    EXPECT_EQ(slow.launches, 1);
    log.start(slow);
    main.runUntilIdle();
    log.stop();
    main.advance(Seconds(2));
    EXPECT_EQ(slow.launches, 1);
}

// The phone's log through the real adb server: multi-byte characters cut at odd points,
// a line of 10 MB without a line feed, and a pause that ends the phone's stream.
TEST(LogcatModelWithPhone, ABurstFromThePhoneKeepsTheNewestLinesWhole) {
    testing::ConnectedFakePhone fake;
    std::atomic<bool> streamClosed{false};
    std::atomic<bool> burstWritten{false};
    fake.device.longRunningShell = [&](const std::string& line, testing::FakeADBStream& stream) {
        // False leaves other commands to the fake phone; true means this handler has dealt with
        // the line.
        if (!line.starts_with("logcat"))
            return false;
        std::string burst = logcattest::logcatLines(1, 100'000);
        burst += std::string(10'000'000, 'z');
        for (size_t at = 0; at < burst.size(); at += 4093)
            if (!fake.device.writeShellOutput(stream, std::string_view(burst).substr(at, 4093)))
                return true;
        fake.device.writeShellOutput(stream, "\n12-17 10:00:00.000 E/tail: last\n");
        burstWritten = true;
        // Holds the phone's side open until the model closes it, so isRunning must still be true
        // after the last line.
        while (!stream.isClosed() && !stream.readSome().empty()) {
        }
        streamClosed = true;
        return true;
    };
    PhoneDemoPreparation demo{fake.main, fake.workers, fake.settings};
    std::optional<AndroidTarget> active = AndroidTarget{fake.adb.client(), fake.device.serial()};
    AndroidAppControl control{fake.workers, demo, [&] { return active; }};
    LogcatSourceOf<AndroidAppControl> source(control);

    LogcatModel log(fake.main);
    log.followsApp = false;
    log.start(source);
    ASSERT_TRUE(fake.main.runUntil([&] { return !log.lines().empty() && log.lines().back().text.ends_with("last"); },
                                   std::chrono::seconds(120)));
    ASSERT_EQ(log.lines().size(), LogcatModel::kMaxLines);
    // These bytes are U+FFFD in UTF-8, the sign that a character cut between two chunks was
    // decoded in halves.
    for (const auto& held : log.lines())
        ASSERT_EQ(held.text.find("\xEF\xBF\xBD"), std::string::npos) << held.id;
    const auto& lines = log.lines();
    EXPECT_EQ(lines[lines.size() - 155].text, "12-17 10:00:00.000 W/Grüße( 42): Zeile 100000 ✓");
    EXPECT_EQ(lines[lines.size() - 154].text.size(), 64u * 1024);
    EXPECT_TRUE(log.isRunning.get());
    EXPECT_TRUE(burstWritten);

    log.stop();
    EXPECT_TRUE(fake.main.runUntil([&] { return streamClosed.load(); }));
}

}  // namespace
}  // namespace mirovan
