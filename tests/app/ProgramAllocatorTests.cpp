#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ProgramProcess.h"
#include "platform/core/AllocatorArenas.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// The environment the process `pid` was started with, each "NAME=value" on a line of its
// own, the first one too.
std::string startingEnvironment(qint64 pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ");
    std::string text = "\n" + std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    for (char& c : text)
        if (c == '\0')
            c = '\n';
    return text;
}

// The program's binary, started as a user starts it, runs with the allocator bounded from
// its first instruction: the same process, started again in place with the bound.
TEST(ProgramAllocatorTest, TheProgramRunsWithItsArenasBoundedFromTheStart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = apptest::programEnvironment(home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("MALLOC_ARENA_MAX");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(MIROVAN_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const std::string bound = "\nMALLOC_ARENA_MAX=" + std::to_string(kAllocatorArenas) + "\n";
    EXPECT_TRUE(apptest::waitFor(
        [&] { return startingEnvironment(program.processId()).find(bound) != std::string::npos; }, 20s))
        << startingEnvironment(program.processId());
    EXPECT_EQ(program.state(), QProcess::Running);
    apptest::endProgram(program);
}

}  // namespace
}  // namespace mirovan
