/*
 * Runs coroutine tasks on a hand-driven main executor and checks where their values, errors and
 * cancellations end up. A test spawns a task, usually wrapped in a recorder that turns each ending
 * into plain fields, then turns the executor or moves its virtual clock and reads those fields.
 * Everything the task refers to lives in the test body, so it must outlast the task. Pool work
 * finishes in real time, so tests that use it wait for a condition instead of for an idle
 * executor. Sleeps depend on virtual time alone.
 */
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Completion.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/Sleep.h"
#include "platform/core/Task.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

// Where a task ended up: its value, the text of its error, or that it was cancelled.
struct Outcome {
    std::string value;
    std::string error;
    bool cancelled = false;
    bool done = false;
};

// Awaits the task and turns its ending into data, so a test can check it after the executor has
// run. The flag at the end is set on all three paths, which lets a test wait for it whatever the
// outcome was.
Task<void> record(Task<std::string> task, Outcome& outcome) {
    try {
        outcome.value = co_await std::move(task);
    } catch (const CancelledError&) {
        // This handler stands before the general one, so a cancellation sets the flag and leaves
        // the error text empty, whatever CancelledError derives from.
        outcome.cancelled = true;
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    outcome.done = true;
}

Task<std::string> constant(std::string text, int& starts) {
    ++starts;
    co_return text;
}

// The unreachable co_return makes this a coroutine. Without it the function would throw at the
// call itself, before there was a task to await.
Task<std::string> failing(std::string text) {
    throw std::invalid_argument(text);
    co_return "";
}

Task<std::string> concatenateChildren(int& starts) {
    std::string first = co_await constant("a", starts);
    std::string second;
    try {
        second = co_await failing("caught");
    } catch (const std::invalid_argument& error) {
        second = error.what();
    }
    co_return first + second;
}

TEST(Task, IsLazyAndCarriesValuesAndErrorsToTheAwaiter) {
    ManualExecutor main;
    int starts = 0;
    {
        // The counter is raised inside the coroutine's body, so creating and dropping this task
        // must leave it at 0. The later count of 1 comes from the one child that was awaited.
        Task<std::string> dropped = constant("never", starts);  // freed without running
    }
    Outcome outcome;
    TaskHandle handle = spawn(main, record(concatenateChildren(starts), outcome));
    EXPECT_EQ(starts, 0);  // spawned work starts on the executor's next turn
    main.runUntilIdle();
    EXPECT_TRUE(outcome.done);
    EXPECT_TRUE(handle.isDone());
    // The first child gives "a", the second throws "caught", and the parent catches that and
    // appends its text.
    EXPECT_EQ(outcome.value, "acaught");
    EXPECT_EQ(starts, 1);

    Outcome failed;
    // The handle is a temporary here. Detaching lets the task live on past this statement, since
    // destroying a handle that still holds its task stops it, as the Owner tests below rely on.
    spawn(main, record(failing("boom"), failed)).detach();
    main.runUntilIdle();
    EXPECT_EQ(failed.error, "boom");
}

struct HopResult {
    std::thread::id workThread;
    std::thread::id resumedThread;
    bool resumedOnMain = false;
};

Task<std::string> hopToPool(ThreadPool& pool, MainExecutor& main, bool fail, HopResult& hop) {
    // The lambda writes through a reference to the test's hop from a worker thread. The test reads
    // it only after the task is done, and the await orders the two.
    std::string value = co_await runBlocking(pool, [&hop, fail] {
        hop.workThread = std::this_thread::get_id();
        if (fail)
            throw std::runtime_error("disk on fire");
        return std::string("from the pool");
    });
    hop.resumedThread = std::this_thread::get_id();
    hop.resumedOnMain = main.isMainThread();
    co_return value;
}

TEST(Task, ValuesAndErrorsCrossAThreadHopAndTheTaskReturnsToItsExecutor) {
    ManualExecutor main;
    ThreadPool pool(2);
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing work" : "succeeding work");
        HopResult hop;
        Outcome outcome;
        spawn(main, record(hopToPool(pool, main, fail, hop), outcome)).detach();
        // An idle main executor does not mean the worker has finished, so the test waits for the
        // outcome itself.
        ASSERT_TRUE(main.runUntil([&] { return outcome.done; }));
        EXPECT_NE(hop.workThread, std::this_thread::get_id());
        EXPECT_EQ(outcome.value, fail ? "" : "from the pool");
        EXPECT_EQ(outcome.error, fail ? "disk on fire" : "");
        // When the work throws, the await throws too and the lines that fill these fields are
        // skipped, so they mean something only for the succeeding case.
        if (!fail) {
            EXPECT_TRUE(hop.resumedOnMain);
            EXPECT_EQ(hop.resumedThread, std::this_thread::get_id());
        }
    }
}

// Notes after each hop whether the body runs on the main thread. Both appends touch one vector
// from two threads, but never at once, because a coroutine's body continues on one thread at a
// time.
Task<std::string> explicitHops(ThreadPool& pool, MainExecutor& main, std::vector<bool>& onMain) {
    co_await resumeOn(pool);
    onMain.push_back(main.isMainThread());
    co_await resumeOn(main);
    onMain.push_back(main.isMainThread());
    co_return "hopped";
}

TEST(Task, ResumeOnMovesTheTaskBetweenExecutors) {
    ManualExecutor main;
    ThreadPool pool(1);
    std::vector<bool> onMain;
    Outcome outcome;
    spawn(main, record(explicitHops(pool, main, onMain), outcome)).detach();
    ASSERT_TRUE(main.runUntil([&] { return outcome.done; }));
    EXPECT_EQ(outcome.value, "hopped");
    EXPECT_EQ(onMain, (std::vector<bool>{false, true}));
}

Task<std::string> sleepThenAnswer(MainExecutor& main, Seconds duration, int& wokeUp) {
    co_await sleepFor(main, duration);
    ++wokeUp;
    co_return "awake";
}

TEST(Task, SleepEndsExactlyOnVirtualTime) {
    ManualExecutor main;
    int wokeUp = 0;
    Outcome outcome;
    spawn(main, record(sleepThenAnswer(main, Seconds(2), wokeUp), outcome)).detach();
    // Lets the task reach its sleep at virtual time zero. From there 1.999 s stops a millisecond
    // short of the 2 s deadline, and the last 0.001 s reaches it.
    main.runUntilIdle();
    main.advance(Seconds(1.999));
    EXPECT_FALSE(outcome.done);
    main.advance(Seconds(0.001));
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.value, "awake");
}

TEST(Task, CancellingMidSleepEndsTheWaitAndNothingAfterItRuns) {
    ManualExecutor main;
    int wokeUp = 0;
    Outcome outcome;
    TaskHandle handle = spawn(main, record(sleepThenAnswer(main, Seconds(2), wokeUp), outcome));
    main.advance(Seconds(1));
    EXPECT_EQ(main.pendingDelayedCalls(), 1u);
    handle.cancel();
    main.runUntilIdle();  // no time passes: the wait ends at once
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(main.pendingDelayedCalls(), 0u);  // the timer is gone with the wait
    // The clock goes from 1 s to 6 s, well past the original 2 s deadline, so a resumption left
    // behind would raise the counter.
    main.advance(Seconds(5));
    EXPECT_EQ(wokeUp, 0);
}

TEST(Task, CancellingFromAnotherThreadWakesTheSleeperOnTheMainThread) {
    ManualExecutor main;
    int wokeUp = 0;
    Outcome outcome;
    TaskHandle handle = spawn(main, record(sleepThenAnswer(main, Seconds(60), wokeUp), outcome));
    main.runUntilIdle();
    // The virtual clock stands still in this test, so the 60 s can't run out and only the cancel
    // can end the wait.
    std::thread canceller([&] { handle.cancel(); });
    ASSERT_TRUE(main.runUntil([&] { return outcome.done; }));
    canceller.join();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(wokeUp, 0);
}

Task<void> cancelledWork(MainExecutor& main, int& childStarts, bool& cleanedUp, std::stop_token& seen) {
    // The token is handed out to the test, which can then watch the stop request from outside and
    // still ask about it after the task has ended.
    seen = co_await currentStopToken();
    try {
        co_await sleepFor(main, Seconds(10));
    } catch (const CancelledError&) {
    }
    // Cancelled already: an awaited child is not started, but cleanup can still run.
    auto child = [](int& starts) -> Task<void> {
        ++starts;
        co_return;
    };
    try {
        co_await child(childStarts);
    } catch (const CancelledError&) {
    }
    auto cleanup = [](bool& done) -> Task<void> {
        done = true;
        co_return;
    };
    co_await uncancellable(cleanup(cleanedUp));
    co_await cancellationPoint();  // throws
    // Reached only if the cancellation point did not throw. The value 100 tells that failure apart
    // from a started child, which would leave 1.
    childStarts = 100;
}

TEST(Task, ACancelledTaskStartsNoChildButRunsUncancellableCleanup) {
    ManualExecutor main;
    int childStarts = 0;
    bool cleanedUp = false;
    std::stop_token seen;
    // No recorder wraps this task, so its CancelledError leaves the outermost coroutine, and the
    // handle must still report it as done.
    TaskHandle handle = spawn(main, cancelledWork(main, childStarts, cleanedUp, seen));
    main.runUntilIdle();
    EXPECT_TRUE(seen.stop_possible());
    EXPECT_FALSE(seen.stop_requested());
    handle.cancel();
    main.runUntilIdle();
    EXPECT_TRUE(seen.stop_requested());
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(childStarts, 0);
    EXPECT_TRUE(cleanedUp);
}

// Three paced steps, as a swipe's moves: a stop ends the pauses, never the steps.
Task<std::string> pacedSteps(MainExecutor& main, int& steps) {
    for (int i = 0; i < 3; ++i) {
        co_await sleepThroughCancel(main, Seconds(1));
        ++steps;
    }
    co_return "all steps";
}

TEST(Task, ACancelledTaskGoesOnThroughItsPausesAndAnswersThroughCancel) {
    ManualExecutor main;
    int steps = 0;
    Outcome outcome;
    auto answered = [](MainExecutor& main, int& steps, Outcome& outcome) -> Task<void> {
        // The flag after this await is set only if the await returned its value instead of
        // throwing, although the task was cancelled meanwhile.
        outcome.value = co_await throughCancel(pacedSteps(main, steps));
        outcome.done = true;
    };
    TaskHandle handle = spawn(main, answered(main, steps, outcome));
    // The first pause ends at 1 s and the second would end at 2 s, so at 1.5 s one step is
    // counted. The cancel then cuts the second pause short and the third takes no time, which
    // gives three.
    main.advance(Seconds(1.5));
    EXPECT_EQ(steps, 1);
    handle.cancel();
    main.runUntilIdle();  // no time passes
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.value, "all steps");

    // Awaited the plain way, the steps still all run; the awaiter then ends as cancelled.
    steps = 0;
    Outcome plain;
    handle = spawn(main, record(pacedSteps(main, steps), plain));
    main.advance(Seconds(0.5));
    handle.cancel();
    main.runUntilIdle();
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(plain.cancelled);
}

// An owner whose task uses it after waits; destroying the owner must stop the task before
// it touches the owner again (AddressSanitizer reports any use after free).
struct Owner {
    std::string state = "idle";
    // Declared after the state, so it is destroyed first: the task is stopped while the rest of
    // the owner still exists.
    TaskHandle task;

    // Static, with a plain pointer, so the coroutine does nothing to keep its owner alive. The
    // shared flags are copied into its frame and can be read after the owner is gone.
    static Task<void> work(Owner* owner, MainExecutor& main, ThreadPool& pool,
                           std::shared_ptr<std::atomic<bool>> release,
                           std::shared_ptr<std::atomic<bool>> touchedAfterWait,
                           std::shared_ptr<std::atomic<bool>> blocked) {
        owner->state = "waiting";
        auto waitForRelease = [release, blocked] {
            blocked->store(true);
            while (!release->load())
                std::this_thread::yield();
        };
        co_await runBlocking(pool, waitForRelease);
        // Set before the owner is written to, so the test sees a wrong resumption even where the
        // write to freed memory would go unnoticed.
        touchedAfterWait->store(true);
        owner->state = "done waiting";
        co_await sleepFor(main, Seconds(1));
        touchedAfterWait->store(true);
        owner->state = "slept";
    }
};

TEST(Task, DestroyingTheOwnerStopsItsTaskBeforeItTouchesTheOwnerAgain) {
    ManualExecutor main;
    auto pool = std::make_unique<ThreadPool>(1);
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto touched = std::make_shared<std::atomic<bool>>(false);
    auto blocked = std::make_shared<std::atomic<bool>>(false);
    auto owner = std::make_unique<Owner>();
    owner->task = spawn(main, Owner::work(owner.get(), main, *pool, release, touched, blocked));
    main.runUntilIdle();
    EXPECT_EQ(owner->state, "waiting");
    // Waits until the worker is inside the blocking loop, so the owner is surely destroyed in the
    // middle of the pool work.
    while (!blocked->load())
        std::this_thread::yield();

    owner.reset();  // while the task is blocked on the pool
    // Must come before the pool is destroyed, because the pool finishes its work first and the
    // loop ends only on this flag.
    release->store(true);
    pool.reset();  // the pool work has ended and handed the task back to the main thread
    main.advance(Seconds(2));
    EXPECT_FALSE(touched->load());

    // The same while sleeping on the main thread.
    pool = std::make_unique<ThreadPool>(1);
    auto sleeper = std::make_unique<Owner>();
    sleeper->task = spawn(main, Owner::work(sleeper.get(), main, *pool, release, touched, blocked));
    ASSERT_TRUE(main.runUntil([&] { return sleeper->state == "done waiting"; })) << sleeper->state;
    // The first wait ended normally and set the flag. Clearing it leaves it to report only what
    // happens after the sleep; the release flag is still true, so this round's pool work did not
    // block.
    touched->store(false);
    sleeper.reset();
    main.advance(Seconds(2));
    EXPECT_FALSE(touched->load());
}

// Takes the completion by value: copies share one result, so a value set on the worker's copy
// reaches this wait.
Task<int> waitFor(Completion<int> completion) { co_return co_await completion.wait(); }

Task<void> recordInt(Task<int> task, int& value, bool& cancelled) {
    try {
        value = co_await std::move(task);
    } catch (const CancelledError&) {
        cancelled = true;
    }
}

TEST(Completion, FulfilledFromAWorkerResumesTheTaskOnItsExecutorAndCancelEndsTheWait) {
    ManualExecutor main;
    Completion<int> completion;
    int value = 0;
    bool cancelled = false;
    spawn(main, recordInt(waitFor(completion), value, cancelled)).detach();
    main.runUntilIdle();
    std::thread worker([completion]() mutable {
        completion.setValue(42);
        completion.setValue(7);  // the first result wins
    });
    // Zero stands for "no value yet", which works because the worker sends 42.
    ASSERT_TRUE(main.runUntil([&] { return value != 0; }));
    worker.join();
    EXPECT_EQ(value, 42);

    Completion<int> never;
    value = 0;
    TaskHandle handle = spawn(main, recordInt(waitFor(never), value, cancelled));
    main.runUntilIdle();
    handle.cancel();
    main.runUntilIdle();
    EXPECT_TRUE(cancelled);
    never.setValue(1);  // too late, dropped
    main.runUntilIdle();
    EXPECT_EQ(value, 0);
}

// g++ 12: many awaits of children that finish without suspending must not grow the stack
// (symmetric transfer), and temporaries in an awaited call are destroyed exactly once.
Task<std::size_t> length(std::string text) { co_return text.size(); }

// Each argument is 40 characters, longer than the usual small-string buffers, so it owns heap
// memory and a second destruction would be a double free.
Task<std::string> manySynchronousAwaits(int count) {
    std::size_t total = 0;
    for (int index = 0; index < count; ++index)
        total += co_await length(std::string(40, 'x'));
    co_return std::to_string(total);
}

TEST(Task, ManySynchronousAwaitsRunInConstantStack) {
    ManualExecutor main;
    Outcome outcome;
    // If each await left even 100 bytes on the stack, 200000 of them would need 20 MB, more than a
    // usual 8 MB stack.
    spawn(main, record(manySynchronousAwaits(200000), outcome)).detach();
    main.runUntilIdle();
    EXPECT_EQ(outcome.value, std::to_string(200000 * 40));
}

}  // namespace
}  // namespace mirovan
