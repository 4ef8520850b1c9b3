#include "platform/core/AllocatorArenas.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace mirovan {
namespace {

// The address sanitizer brings an allocator of its own, which the bound does not reach.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif

struct ProbeRun {
    int arenas = -1;
    std::string boundAfterStart;
};

// Runs the probe with `bound` as its environment's MALLOC_ARENA_MAX (none when empty).
ProbeRun runProbe(const QString& bound) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("MALLOC_ARENA_MAX");
    environment.remove("GLIBC_TUNABLES");
    if (!bound.isEmpty())
        environment.insert("MALLOC_ARENA_MAX", bound);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(MIROVAN_ARENAS_PROBE, {});
    EXPECT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    ProbeRun run;
    char text[32] = {};
    std::sscanf(probe.readAllStandardOutput().constData(), "%d %31s", &run.arenas, text);
    run.boundAfterStart = text;
    return run;
}

TEST(AllocatorArenasTest, ThreadsShareOneArenaAndTheBoundIsNotHandedOn) {
    if (!kGlibcAllocator)
        GTEST_SKIP() << "the sanitizer's allocator";
    const ProbeRun run = runProbe({});
    EXPECT_EQ(run.arenas, kAllocatorArenas);
    // The programs it starts get the user's environment, not the program's bound.
    EXPECT_EQ(run.boundAfterStart, "-");
}

TEST(AllocatorArenasTest, ABoundTheUserSetIsKept) {
    if (!kGlibcAllocator)
        GTEST_SKIP() << "the sanitizer's allocator";
    // Also shows the count sees arenas of their own when threads are not held to one.
    const ProbeRun run = runProbe("3");
    EXPECT_EQ(run.arenas, 3);
    EXPECT_EQ(run.boundAfterStart, "3");
}

}  // namespace
}  // namespace mirovan
