#include "platform/core/FreedMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace mirovan {
namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// What a worker thread freed below memory still in use stays in its arena, resident,
// until it is handed back.
TEST(FreedMemory, WhatAWorkerFreedLeavesTheProcess) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator holds freed memory in its own quarantine";
#endif
    std::unique_ptr<char[]> kept;
    std::thread worker([&kept] {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 3000; ++i) {
            blocks.emplace_back(new char[64 * 1024]);
            std::memset(blocks.back().get(), 1, 64 * 1024);
        }
        kept = std::move(blocks.back());
    });
    worker.join();
    const double before = residentMegabytes();
    returnFreedMemory();
    EXPECT_LT(residentMegabytes(), before - 100) << "about 190 MB were freed";
}

}  // namespace
}  // namespace mirovan
