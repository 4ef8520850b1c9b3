#include "platform/core/AllocatorArenas.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace mirovan {
namespace {

// How many arenas the allocator has made so far, from its own report.
int arenasInUse() {
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    int count = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos;
         rest.remove_prefix(rest.find("<heap nr=") + 1))
        ++count;
    std::free(text);
    return count;
}

// Threads that each allocate and free blocks too large for their own caches, at once.
void allocateOnThreads(int threads) {
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([] {
            for (int i = 0; i < 2000; ++i)
                std::free(std::malloc(64 * 1024));
        });
    for (std::thread& thread : running)
        thread.join();
}

// The address sanitizer brings an allocator of its own, which the bound does not reach.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif

TEST(AllocatorArenasDeathTest, ThreadsShareTheBoundedArenas) {
    if (!kGlibcAllocator)
        GTEST_SKIP() << "the sanitizer's allocator";
    // In a process started afresh: arenas the test program made earlier would count otherwise.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            boundAllocatorArenas();
            allocateOnThreads(8);
            std::exit(arenasInUse() <= kAllocatorArenas ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AllocatorArenasDeathTest, WithoutTheBoundThreadsMakeArenasOfTheirOwn) {
    if (!kGlibcAllocator)
        GTEST_SKIP() << "the sanitizer's allocator";
    // The report counts what the bound keeps down, or the test above could not fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            allocateOnThreads(8);
            std::exit(arenasInUse() > kAllocatorArenas ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mirovan
