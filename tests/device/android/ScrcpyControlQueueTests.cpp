/*
 * Checks the queue between the threads that produce control messages and the one that writes them.
 * Table cases push named messages on a single thread and compare what pop() returns, which shows
 * what may be merged at capacity. The other tests put the consumer on its own thread, or leave it
 * out, to check waiting and the two ways of closing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "device/android/ScrcpyControlQueue.h"

using namespace mirovan;
using namespace std::chrono_literals;
using Merging = ScrcpyControlQueue::Merging;

namespace {

// One message per name: upper case is never merged (D down, U up, K key); m and n are
// moves of the first and second finger, s a scroll; the digit tells messages of one kind
// apart.
Merging mergingOf(const std::string& name) {
    // Only the first letter decides, so "m1" and "m2" may replace each other while "m1" and "n1"
    // may not.
    switch (name[0]) {
    case 'm': return Merging::primaryFingerMove;
    case 'n': return Merging::secondFingerMove;
    case 's': return Merging::scroll;
    default: return Merging::never;
    }
}

// Pops exactly count messages and joins their names, each followed by a space. The count must not
// exceed what the queue holds, because pop() waits on an empty open queue, and the queue must
// still be open, because the result is dereferenced unchecked.
std::string drain(ScrcpyControlQueue& queue, size_t count) {
    std::string names;
    for (size_t i = 0; i < count; ++i) {
        const auto message = queue.pop();
        names += std::string(message->begin(), message->end()) + " ";
    }
    return names;
}

}  // namespace

TEST(ScrcpyControlQueue, AFullQueueMergesMovesAndScrollsButKeepsEverythingElse) {
    struct Case {
        const char* what;
        size_t capacity;
        std::vector<std::string> pushes;
        std::string popped;
    };
    // A merged message takes the place of the older one: with capacity 2, m1 n1 becomes m2 n1,
    // then m2 n2, then m3 n2. In the last case m3 replaces m2 behind K, s1 finds no scroll to
    // replace and goes in as a fourth message despite the capacity of 3, and s2 then replaces s1.
    const std::vector<Case> cases{
        {"below capacity nothing merges", 4, {"m1", "m2", "m3"}, "m1 m2 m3 "},
        {"the latest move wins", 2, {"D", "m1", "m2", "m3"}, "D m3 "},
        {"presses, releases and keys go past the cap", 2, {"m1", "D", "U", "K"}, "m1 D U K "},
        {"a move never merges across a press", 2, {"m1", "U", "m2"}, "m1 U m2 "},
        {"each finger keeps its own latest move", 2, {"m1", "n1", "m2", "n2", "m3"}, "m3 n2 "},
        {"scrolls merge with scrolls only", 2, {"s1", "m1", "s2", "m2"}, "s2 m2 "},
        {"after a key a new run starts", 3, {"m1", "K", "m2", "m3", "s1", "s2"}, "m1 K m3 s2 "},
    };
    for (const auto& [what, capacity, pushes, popped] : cases) {
        SCOPED_TRACE(what);
        ScrcpyControlQueue queue(capacity);
        for (const auto& name : pushes)
            queue.push(Bytes(name.begin(), name.end()), mergingOf(name));
        // Each name ends in one space, so the spaces count the messages: "D m3 " gives 2.
        const size_t expected = static_cast<size_t>(std::count(popped.begin(), popped.end(), ' '));
        EXPECT_EQ(drain(queue, expected), popped);
        queue.close();
        EXPECT_FALSE(queue.pop());
    }
}

TEST(ScrcpyControlQueue, PopWaitsForAMessageAndCloseDropsTheRest) {
    ScrcpyControlQueue queue(4);
    // The consumer may reach pop() before or after the push; both orders must deliver the message.
    auto popped = std::async(std::launch::async, [&] { return queue.pop(); });
    queue.push({7}, Merging::never);
    ASSERT_EQ(popped.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(popped.get(), Bytes{7});

    // 8 is still waiting when the queue closes and 9 arrives afterwards; neither may come out.
    queue.push({8}, Merging::never);
    queue.close();
    queue.push({9}, Merging::never);
    EXPECT_FALSE(queue.pop());
}

TEST(ScrcpyControlQueue, ClosingWhenWrittenLetsWhatWaitsOutButNothingLater) {
    ScrcpyControlQueue queue(4);
    std::vector<Bytes> written;
    std::promise<void> firstTaken;
    auto writer = std::async(std::launch::async, [&] {
        bool first = true;
        while (auto message = queue.pop()) {
            // exchange() yields true on the first pass only, so the promise is set once; setting
            // it again would throw.
            if (std::exchange(first, false)) {
                firstTaken.set_value();
                std::this_thread::sleep_for(50ms);  // a slow socket write
            }
            written.push_back(std::move(*message));
        }
    });
    queue.push({1}, Merging::never);
    // Once 1 is taken the writer is in its pause, so 2 is still queued when closeWhenWritten()
    // begins.
    firstTaken.get_future().wait();
    queue.push({2}, Merging::never);
    queue.closeWhenWritten(5s);
    queue.push({3}, Merging::never);
    ASSERT_EQ(writer.wait_for(5s), std::future_status::ready);
    // The writer's future is ready, so its vector can be read here without a lock.
    EXPECT_EQ(written, (std::vector<Bytes>{{1}, {2}}));
}

TEST(ScrcpyControlQueue, ClosingWhenWrittenGivesUpOnAStalledWriterAfterItsLimit) {
    ScrcpyControlQueue queue(4);
    queue.push({1}, Merging::never);  // no writer ever takes it
    const auto started = std::chrono::steady_clock::now();
    queue.closeWhenWritten(100ms);
    const auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the whole limit was granted, the upper one that the wait did end.
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 5s);
    EXPECT_FALSE(queue.pop());
}
