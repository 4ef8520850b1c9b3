// Starts as the program does, keeping the allocator's arenas bounded, then has eight
// threads hold a block each at once and prints how many arenas the allocator made,
// followed by the bound's variable as the process's environment now has it ("-" if unset).
#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/AllocatorArenas.h"

namespace {

// How many arenas the allocator has made so far, from its own report.
int arenasInUse() {
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    int count = 0;
    constexpr std::string_view kHeap = "<heap nr=";
    for (std::string_view rest(text, size); rest.find(kHeap) != std::string_view::npos;
         rest.remove_prefix(rest.find(kHeap) + kHeap.size()))
        ++count;
    std::free(text);
    return count;
}

}  // namespace

int main(int, char** argv) {
    mirovan::runWithBoundedAllocatorArenas(argv);
    constexpr int kThreads = 8;
    // Every thread holds its block until all have one: a thread that ended would hand its
    // arena to the next, and the count would say nothing.
    std::barrier allHold(kThreads);
    std::vector<std::thread> running;
    for (int t = 0; t < kThreads; ++t)
        running.emplace_back([&] {
            void* block = std::malloc(256 * 1024);
            allHold.arrive_and_wait();
            std::free(block);
        });
    for (std::thread& thread : running)
        thread.join();
    const char* bound = std::getenv("MALLOC_ARENA_MAX");
    std::printf("%d %s\n", arenasInUse(), bound ? bound : "-");
    return 0;
}
