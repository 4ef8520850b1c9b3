/*
 * Checks a gate that lets asynchronous operations through one after another. Each operation logs
 * its start and end around a sleep on the virtual clock, and callThroughGate turns whatever the
 * caller receives into a string. Advancing the clock in small steps then shows when one operation
 * gives way to the next. The second test separates the caller from its operation: giving up the
 * wait doesn't take the operation out of the queue.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ManualExecutor.h"
#include "platform/core/SerialGate.h"
#include "platform/core/Sleep.h"

namespace mirovan {
namespace {

// How an operation finishes after its sleep; the gate must move on to the next one in each case.
enum class Ending { Value, Error, Cancelled };

// An operation that logs its start and end around a wait, then ends as told.
Task<std::string> operation(MainExecutor& main, std::vector<std::string>& log, std::string name,
                            Seconds duration, Ending ending) {
    log.push_back(name + " start");
    co_await sleepFor(main, duration);
    // A sleep that ended by an exception would skip this line, so an end entry proves that the
    // operation slept its full time.
    log.push_back(name + " end");
    if (ending == Ending::Error)
        throw std::runtime_error(name + " failed");
    if (ending == Ending::Cancelled)
        throw CancelledError();
    co_return name + " result";
}

// Writes through a reference, so the string must outlive the spawned task. The handler for
// CancelledError stands first, so that a cancellation is told apart from other errors.
Task<void> callThroughGate(Task<std::string> call, std::string& outcome) {
    try {
        outcome = co_await std::move(call);
    } catch (const CancelledError&) {
        outcome = "cancelled";
    } catch (const std::exception& error) {
        outcome = error.what();
    }
}

TEST(SerialGate, EachOperationStartsOnlyAfterThePreviousOneHasEndedHoweverItEnded) {
    struct Case {
        Ending firstEnding;
        std::string firstOutcome;
    };
    for (const Case& test : {Case{Ending::Value, "first result"}, Case{Ending::Error, "first failed"},
                             Case{Ending::Cancelled, "cancelled"}}) {
        SCOPED_TRACE(test.firstOutcome);
        ManualExecutor main;
        SerialGate gate(main);
        std::vector<std::string> log;
        std::string first, second;
        // Both callers queue before either operation has begun; the second one is shorter.
        auto firstOperation = [&main, &log, ending = test.firstEnding] {
            return operation(main, log, "first", Seconds(2), ending);
        };
        // The gate is given a function that makes the operation, not a running one, so it can
        // decide when to start it. The same function can be passed again for the third run below.
        auto secondOperation = [&main, &log] {
            return operation(main, log, "second", Seconds(0.5), Ending::Value);
        };
        spawn(main, callThroughGate(gate.run(firstOperation), first)).detach();
        spawn(main, callThroughGate(gate.run(secondOperation), second)).detach();
        main.advance(Seconds(1.9));
        EXPECT_EQ(log, (std::vector<std::string>{"first start"}));
        main.advance(Seconds(0.1));
        // At 2.0 the first operation ends and the second starts within the same advance, with no
        // extra pump between them. The second then ends at 2.5.
        EXPECT_EQ(log, (std::vector<std::string>{"first start", "first end", "second start"}));
        EXPECT_EQ(first, test.firstOutcome);
        main.advance(Seconds(0.5));
        EXPECT_EQ(log.back(), "second end");
        EXPECT_EQ(second, "second result");

        // Once idle, the next operation starts at once.
        std::string third;
        spawn(main, callThroughGate(gate.run(secondOperation), third)).detach();
        // No virtual time passes here, so the start logged next came without any delay.
        main.runUntilIdle();
        EXPECT_EQ(log.back(), "second start");
        main.advance(Seconds(0.5));
        EXPECT_EQ(third, "second result");
    }
}

TEST(SerialGate, OrderFollowsRunCallsAndACallerThatStopsWaitingLeavesItsOperationQueued) {
    ManualExecutor main;
    SerialGate gate(main);
    std::vector<std::string> log;
    auto named = [&](std::string name) {
        return [&main, &log, name] { return operation(main, log, name, Seconds(1), Ending::Value); };
    };
    auto operationA = named("a"), operationB = named("b"), operationC = named("c");
    // The place in the queue is taken by the call to run, before anything awaits the returned
    // task.
    Task<std::string> a = gate.run(operationA);
    Task<std::string> b = gate.run(operationB);
    Task<std::string> c = gate.run(operationC);
    std::string outcomeA, outcomeB;
    // Awaited in another order than queued; c's caller drops its task at once.
    TaskHandle waitingForB = spawn(main, callThroughGate(std::move(b), outcomeB));
    spawn(main, callThroughGate(std::move(a), outcomeA)).detach();
    { Task<std::string> dropped = std::move(c); }
    main.advance(Seconds(0.5));
    waitingForB.cancel();  // b's caller gives up while a runs
    // The clock reaches 3.5, enough for three operations of one second each, ending at 1, 2 and 3.
    main.advance(Seconds(3));
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end", "c start", "c end"}));
    EXPECT_EQ(outcomeA, "a result");
    // Cancelling ended the caller's wait, while the log above shows that b itself still ran to its
    // end.
    EXPECT_EQ(outcomeB, "cancelled");
}

}  // namespace
}  // namespace mirovan
